// A level whose map is missing, broken or without a fence layer is refused, never played without fences.
#include <algorithm>

#include "engine/scene/Scene.h"
#include "tests/game/game/SceneFixture.h"

namespace {
constexpr const char* kRow = "1[25#4|1:10]500";

// Damages a single tile value: the first "0,0,0" of a default map becomes "0,x,0", the same
// length, so the map is still well-formed XML and only the number parsing can object. The pattern
// has to occur in the map, because replace throws when find returns npos.
std::string withBadTile() {
    std::string tmx = makeTmx({}, {});
    return tmx.replace(tmx.find("0,0,0"), 5, "0,x,0");
}

// Cuts from the opening tag of the named layer through its own closing tag, leaving the other
// layers in place. The name must exist in the text, as neither find result is checked.
std::string withoutLayer(const std::string& tmx, const std::string& name) {
    std::size_t begin = tmx.find("<layer name=\"" + name + "\"");
    std::size_t end = tmx.find("</layer>", begin) + std::string("</layer>").size();
    return tmx.substr(0, begin) + tmx.substr(end);
}
}  // namespace

class MapFaultTest : public SceneTest {};

TEST_F(MapFaultTest, AnUnusableMapGivesNoSceneAndOneLineWithTheReason) {
    struct Case {
        const char* name;
        std::string tmx;  // empty: the real tables, with the map folder out of reach
        const char* reason;
    } cases[] = {
        {"missing", "", "Lev035.tmx not found"},
        {"not XML", "<map width=\"9\"", "level 35 cannot be set up: "},
        {"bad layer data", withBadTile(), "\"x\""},
        {"no heng layer", withoutLayer(makeTmx({}, {}), "heng"), "its map has no \"heng\" layer"},
        {"no shu layer", withoutLayer(makeTmx({}, {}), "shu"), "its map has no \"shu\" layer"},
    };
    for (const Case& c : cases) {
        // Emptied per case, so the count of one below belongs to this case alone.
        log_.clear();
        if (c.tmx.empty()) {
            levels_.config.clear();
            auto paths = GameApplication::searchPaths();
            // The folder must be in the list, since erasing end() is undefined.
            paths.erase(std::find(paths.begin(), paths.end(), "tmx_level"));
            engine::FileUtils::instance().setSearchPaths(paths);
        } else {
            useLevel(kRow, rect(2, 0, 5, 5), c.tmx);
            // The search paths live in a singleton, so without this the shortened list from the
            // "missing" case would still apply here.
            engine::FileUtils::instance().setSearchPaths(GameApplication::searchPaths());
        }
        // createScene takes no argument; the level number reaches it through the store.
        GameStore::setInt(GameKeys::kCurrentLevel, 35);
        EXPECT_EQ(GameScene_Jelly::createScene(), nullptr) << c.name;
        const std::string& why = GameScene_Jelly::setupFailure();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(why.rfind("level 35 cannot be set up: ", 0), 0u) << c.name << ": " << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(logCount(why), 1) << c.name;
    }

    // The same level with its map back sets up, and the failure is forgotten.
    useLevel(kRow, rect(2, 0, 5, 5));
    GameScene_Jelly* g = start(35);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(GameScene_Jelly::setupFailure(), "");
}

TEST_F(MapFaultTest, TheLaunchFailsWithTheReasonAndTheRunningSceneStays) {
    useLevel(kRow, rect(2, 0, 5, 5));
    GameScene_Jelly* first = start(12);
    ASSERT_NE(first, nullptr);
    engine::Scene* before = engine::Director::getInstance().getRunningScene();

    levels_.tmx = "not a map";
    GameApplication& app = GameApplication::startNative();
    engine::LaunchSettings settings;
    settings.level = 35;
    app.setLaunchSettings(settings);
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    EXPECT_EQ(app.startFailure(), GameScene_Jelly::setupFailure());
    EXPECT_NE(app.startFailure().find("level 35 cannot be set up"), std::string::npos) << app.startFailure();
    // One frame runs first, so that a scene change queued by the failed launch would show in the
    // comparison.
    step();
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), before);

    // The same application object launches again with its settings untouched, so a failed launch
    // must not block a later one.
    levels_.tmx = makeTmx({}, {});
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(app.startFailure(), "");
}

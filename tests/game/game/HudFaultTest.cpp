// A level whose HUD node file is missing, broken or lacks a label every turn writes is refused, and the
// player goes back to the level selection.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/nodefile/NodeReader.h"
#include "engine/scene/Scene.h"
#include "menus/LevelScene.h"
#include "services/SceneRequests.h"
#include "tests/game/AlteredAssets.h"
#include "tests/game/game/SceneFixture.h"

namespace {

// Path below the asset root. Reading the built file and replacing it in the altered tree both use
// it, so the two cannot drift apart.
constexpr const char* kHud = "csb_ui/ui_ding/gameDing.csb";

// The built HUD with one child renamed, so nothing finds it by its name.
std::string hudWithout(const std::string& child) {
    // Works on the raw text and changes the first place where the name stands in quotes; the
    // quotes keep longer names that merely contain it from matching. "lbMove" becomes
    // "lbMoveGone". An unreadable file or an unknown name gives an empty string, which the caller
    // has to check.
    std::ifstream in(std::string(VELMORA_ASSET_ROOT) + "/" + kHud, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string quoted = "\"" + child + "\"";
    const std::size_t at = text.find(quoted);
    if (at == std::string::npos) return "";
    return text.replace(at, quoted.size(), "\"" + child + "Gone\"");
}

}  // namespace

class HudFaultTest : public SceneTest {
protected:
    // Makes an asset tree for this case in which the HUD file has the given content, or is absent
    // when there is no value.
    void useHud(const std::string& what, const std::optional<std::string>& file) {
        const std::filesystem::path root = makeAlteredAssets(dir_ / what, {{kHud, file}});
        engine::FileUtils::instance().setAssetRoot(root.string());
        // The node file may have been read before, so the cache has to be emptied or the old HUD
        // would still be used.
        engine::NodeReader::purgeCache();
        // Lines from earlier cases must not count, because the tests expect their message exactly
        // once.
        log_.clear();
    }
};

TEST_F(HudFaultTest, AnUnusableHudGivesNoSceneAndOneLineWithTheReason) {
    const struct {
        const char* what;
        std::optional<std::string> file;
        const char* reason;
    } cases[] = {
        {"missing", std::nullopt, "its HUD gameDing.csb cannot be built"},
        {"empty", std::string(), "its HUD gameDing.csb cannot be built"},
        {"broken", std::string("{\"root\": [1, 2"), "its HUD gameDing.csb cannot be built"},
        {"no lbMove", hudWithout("lbMove"), "its HUD gameDing.csb has no lbMove"},
        {"no lbScore", hudWithout("lbScore"), "its HUD gameDing.csb has no lbScore"},
        {"no star bar", hudWithout("LoadingBar_1"), "its HUD gameDing.csb has no LoadingBar_1"},
    };
    useLevel("1[25#4|1:10]500", rect(2, 0, 5, 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty text is wanted only in the case named "empty". Anywhere else it means that
        // hudWithout did not find the child, and the case would then test an unreadable file, not
        // a missing label.
        ASSERT_TRUE(!c.file || !c.file->empty() || std::string(c.what) == "empty") << "child not in the HUD";
        useHud(c.what, c.file);
        GameStore::setInt(GameKeys::kCurrentLevel, 35);
        EXPECT_EQ(GameScene_Jelly::createScene(), nullptr);
        const std::string& why = GameScene_Jelly::setupFailure();
        // rfind with position 0 can match only at the very start, so this compares the beginning
        // of the message and lets more text follow the reason.
        EXPECT_EQ(why.rfind("level 35 cannot be set up: " + std::string(c.reason), 0), 0u) << why;
        EXPECT_EQ(logCount(why), 1);
    }
}

TEST_F(HudFaultTest, ALevelWithoutItsHudSendsThePlayerBackToTheLevelSelection) {
    useLevel("1[25#4|1:10]500", rect(2, 0, 5, 5));
    GameStore::setInt(GameKeys::kCurrentLevel, 35);
    // The level selection is shown before the HUD is replaced, so the altered tree is in use only
    // from the moment the level is played.
    showLevelSelection();
    step();
    useHud("broken", std::string("not a node file"));
    playCurrentLevel();
    // The loading screen's wait, then the level is tried.
    step(4 * 60);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    // Calling front() on an empty list is undefined, so the test has to stop here if the scene has
    // no children.
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<LevelScene*>(running->getChildren().front()), nullptr);
    EXPECT_EQ(logCount("level 35 cannot be set up: its HUD gameDing.csb cannot be built"), 1);
}

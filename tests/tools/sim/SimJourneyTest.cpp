// The whole game headless from a fresh store: start-up, menus, level 1 won, level 2, and back out; then a
// restart.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"
#include "services/SceneRequests.h"
#include "tests/tools/sim/LevelOnePlay.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimNodes.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"
#include "tools/sim/SimTouch.h"

using namespace velmora::sim;

namespace {

class SimJourney : public QuietSimTest<> {
protected:
    void SetUp() override {
        QuietSimTest<>::SetUp();
        storePath_ = ::testing::TempDir() + "velmora-journey-" + std::to_string(getpid()) + ".db";
        std::remove(storePath_.c_str());
    }
    void TearDown() override {
        QuietSimTest<>::TearDown();
        std::remove(storePath_.c_str());
    }

    // A launch on the store file, run until the main menu is up.
    void launchToMenu(SimSession& session) {
        SimOptions options;
        options.launch = true;
        options.seed = 5;
        options.storePath = storePath_;
        std::string error;
        ASSERT_TRUE(session.start(options, 0, error)) << error;
        session.step(2 * 60);
        ASSERT_EQ(sceneName(), "Menu_Scene");
    }
    static std::string sceneName() {
        Json out = Json::object();
        addScreenState(out);
        return out["scene"];
    }
    static void press(SimSession& session, const char* name) {
        awaitScene(session);
        std::string error;
        ASSERT_TRUE(pressDialogButton(session, name, error)) << error;
        awaitScene(session);
    }
    static void back(SimSession& session) {
        awaitScene(session);
        releaseBackKey(session);
        awaitScene(session);
    }
    // The shown node of the running screen with that name and tag; fails the test without one.
    static Json nodeNamed(SimSession& session, const std::string& name, int tag) {
        awaitScene(session);
        for (const Json& n : dumpNodes())
            if (n["name"] == name && n["tag"] == tag && n["visible"].get<bool>()) return n;
        ADD_FAILURE() << "no shown node " << name << " tagged " << tag << " on " << sceneName();
        return Json();
    }
    // A finger tap on the middle of the node's box, as found in the dump.
    static void tapNode(SimSession& session, const Json& node) {
        ASSERT_TRUE(node.is_object());
        const Json& box = node["box"];
        const float x = box[0].get<float>() + box[2].get<float>() / 2;
        const float y = box[1].get<float>() + box[3].get<float>() / 2;
        sendTap(session, engine::Vec2(x, y));
        awaitScene(session);
    }
    // The labels shown on a node and its children, in tree order.
    static std::string textsBelow(const Json& nodes, std::size_t at) {
        std::string out;
        const int depth = nodes[at]["depth"];
        for (std::size_t i = at + 1; i < nodes.size() && nodes[i]["depth"].get<int>() > depth; ++i)
            if (nodes[i]["text"].is_string()) out += nodes[i]["text"].get<std::string>();
        return out;
    }

    std::string storePath_;
};

TEST_F(SimJourney, FromAFreshStoreThroughLevelOneAndBackToTheMenuThenARestart) {
    int stars = 0, score = 0, levelTwoTimed = 0;
    {
        SimSession session;
        ASSERT_NO_FATAL_FAILURE(launchToMenu(session));
        press(session, "btPlay");
        ASSERT_EQ(sceneName(), "LevelBigScrollScene");
        tapNode(session, nodeNamed(session, "btClick", 1));
        ASSERT_EQ(sceneName(), "LevelScene");
        tapNode(session, nodeNamed(session, "KAI", 1));
        ASSERT_EQ(sceneName(), "LOADSCENE");
        // The level-mode loading screen hands over to the level after its wait.
        session.step(4 * 60);
        session.advanceUntilPlay();
        ASSERT_EQ(sceneName(), "GAMESCENE");
        ASSERT_NO_FATAL_FAILURE(winLevelOne(session));
        stars = session.game()->StarCount;
        score = session.game()->Score;
        EXPECT_GE(stars, 1);

        press(session, "btNext");
        session.step(4 * 60);
        session.advanceUntilPlay();
        ASSERT_NE(session.game(), nullptr);
        EXPECT_EQ(session.game()->CurLevel, 2);
        levelTwoTimed = session.game()->blMoveMode ? 0 : 1;
        // Level 2 opens on its first help picture; the back key pauses once it is closed.
        closeHelpPictures(session);
        back(session);
        ASSERT_EQ(openDialogs().size(), 1u);
        EXPECT_EQ(classNameOf(*openDialogs().back()), "PauseLayer_Jelly");
        press(session, "btMenu");
        ASSERT_EQ(sceneName(), "LevelScene");
        back(session);
        ASSERT_EQ(sceneName(), "LevelBigScrollScene");
        back(session);
        ASSERT_EQ(sceneName(), "Menu_Scene");
    }

    // Exactly the keys the steps write: the launch's and the menu's music
    // hand-over (the menu started its music last), the chapter and the level
    // chosen (Next moved it on to 2), the budget kind of the level built last,
    // level 1's result and level 2 unlocked. No switch, gift, rate, video or
    // pause key was touched.
    const Json expected = {
        {"VelmoraBackgroundMusic", 0},    {"VelmoraBestScore001", score},     {"VelmoraCurrentBigLevel", 1},
        {"VelmoraCurrentLevel", 2},       {"VelmoraMoveTime", levelTwoTimed}, {"VelmoraScore001", score},
        {"VelmoraXing001Current", stars}, {"VelmoraXing002Current", 0},
    };
    {
        std::unique_ptr<engine::Store> kept = engine::Store::open(storePath_);
        Json held = Json::object();
        for (const auto& [key, value] : kept->entries()) held[key] = value;
        EXPECT_EQ(held, expected);
    }

    SimSession again;
    ASSERT_NO_FATAL_FAILURE(launchToMenu(again));
    press(again, "btPlay");
    const Json chapterOne = nodeNamed(again, "btClick", 1);
    {
        const Json nodes = dumpNodes();
        std::string chapterTexts;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i]["name"] == "lbStarCount" && nodes[i]["visible"].get<bool>())
                chapterTexts += nodes[i]["text"].get<std::string>() + " ";
        EXPECT_EQ(chapterTexts, std::to_string(stars) + "/192 ") << "only chapter 1 is open";
    }
    tapNode(again, chapterOne);
    ASSERT_EQ(sceneName(), "LevelScene");
    const Json nodes = dumpNodes();
    struct Button {
        int level;
        const char* name;
        std::string picture;
        std::string number;
    } buttons[] = {
        {1, "KAI", "xing" + std::to_string(stars) + ".png", "1"},
        {2, "KAI", "xing0.png", "2"},
        {3, "GUAN", "suo.png", ""},
    };
    for (const Button& b : buttons) {
        bool found = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Json& n = nodes[i];
            if (n["tag"] != b.level || (n["name"] != "KAI" && n["name"] != "GUAN")) continue;
            found = true;
            EXPECT_EQ(n["name"], b.name) << "level " << b.level;
            EXPECT_EQ(n["picture"], b.picture) << "level " << b.level;
            EXPECT_EQ(textsBelow(nodes, i), b.number) << "level " << b.level;
            break;
        }
        EXPECT_TRUE(found) << "no button for level " << b.level;
    }
}

// Every key the game reads, for levels 1 to 351, holding the same value
// (an SQL literal: a number, or text that no integer read accepts).
void fillEveryKey(const std::string& path, const std::string& literal) {
    engine::Store::open(path).reset();  // the file and its table
    std::vector<std::string> keys = {
        GameKeys::kSound,        GameKeys::kMusic,      GameKeys::kBackgroundMusic,
        GameKeys::kPauseYaZhan,  GameKeys::kMoreAdTime, GameKeys::kCurrentBigLevel,
        GameKeys::kCurrentLevel, GameKeys::kMoveTime,   GameKeys::kOverCountVideo,
        GameKeys::kGifCurrentDJ, GameKeys::kRate,       GameKeys::kRateShowCount,
    };
    for (const char* pattern :
         {GameKeys::kXingCurrent, GameKeys::kScore, GameKeys::kBestScore, GameKeys::kScoreOverCount})
        for (int level = 1; level <= 351; ++level) keys.push_back(GameStore::levelKey(pattern, level));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql = "BEGIN;";
    for (const std::string& key : keys)
        sql += "INSERT OR REPLACE INTO entries(key, value) VALUES('" + key + "', " + literal + ");";
    sql += "COMMIT;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store edited or damaged so that every key holds the same extreme value
// still plays: the menus, level 1 (open whatever its key says) won, the next
// level lost. Under the sanitizer build no arithmetic on a stored value may
// overflow.
TEST_F(SimJourney, AStoreWithEveryKeyAtAnExtremeValueStillPlaysThroughAWinAndALoss) {
    struct Case {
        const char* literal;
        const char* chapterStars;  // chapter 1's star label: each level counts 0 to 3
    } cases[] = {
        {"-2147483648", "0/192"},
        {"-1", "0/192"},
        {"2147483647", "192/192"},
        {"'three'", "0/192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        std::remove(storePath_.c_str());
        ASSERT_NO_FATAL_FAILURE(fillEveryKey(storePath_, c.literal));
        SimSession session;
        ASSERT_NO_FATAL_FAILURE(launchToMenu(session));
        press(session, "btPlay");
        ASSERT_EQ(sceneName(), "LevelBigScrollScene");
        std::string chapterOne;
        for (const Json& n : dumpNodes())
            if (n["name"] == "lbStarCount" && n["visible"].get<bool>()) {
                chapterOne = n["text"];
                break;
            }
        EXPECT_EQ(chapterOne, c.chapterStars);
        // With every chapter and level open the list opens scrolled past
        // chapter 1 and the level page on its last page, so chapter 1 and
        // level 1 are chosen as their buttons would.
        GameStore::setInt(GameKeys::kCurrentBigLevel, 1);
        showLevelSelection();
        awaitScene(session);
        ASSERT_EQ(sceneName(), "LevelScene");
        GameStore::setInt(GameKeys::kCurrentLevel, 1);
        playCurrentLevel();
        session.step(4 * 60);
        session.advanceUntilPlay();
        ASSERT_EQ(sceneName(), "GAMESCENE");
        GameScene_Jelly* g = session.game();
        ASSERT_NE(g, nullptr);
        // At most the level's own moves (fewer than 60) and the bonus of the
        // largest failure count a play can leave (1,000 failures: 998 moves).
        EXPECT_TRUE(g->blMoveMode);
        EXPECT_LT(g->MoveTotal, 60 + 998);
        // The after-win bonus spends a second a move: keep it short.
        g->MoveCount = g->MoveTotal = std::min(g->MoveCount, 30);
        ASSERT_NO_FATAL_FAILURE(winLevelOne(session));
        EXPECT_EQ(openDialogs().size(), 1u);
        EXPECT_EQ(session.game()->CurLevel, 1);

        press(session, "btNext");
        session.step(4 * 60);
        session.advanceUntilPlay();
        g = session.game();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->CurLevel, 2);
        closeHelpPictures(session);
        g->OnBudgetSpent();
        session.step(2 * 60);
        ASSERT_FALSE(openDialogs().empty());
        EXPECT_EQ(engine::Store::shared().getInteger("VelmoraCurrentLevel", -1), 2);
    }
}

}  // namespace

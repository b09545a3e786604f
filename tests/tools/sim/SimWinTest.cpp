// Level 1 played from a fresh store to its won dialog, then on through the dialog's buttons.
#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "tests/tools/sim/LevelOnePlay.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimDump.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

using namespace velmora::sim;

namespace {

class SimWin : public QuietSimTest<> {
protected:
    // Level 1 with seed 1 from a fresh store (plus the key given): the
    // tutorial steps, then random chains until the level is won and its bonus
    // has played out.
    void playLevelOneToItsWin(const char* key = nullptr, int value = 0) {
        SimOptions options;
        options.seed = 1;
        std::string error;
        ASSERT_TRUE(session_.start(options, 1, error)) << error;
        if (key) engine::Store::shared().setInteger(key, value);
        session_.advanceUntilPlay();
        winLevelOne(session_);
    }
    Json state() const {
        Json out = session_.game() ? dumpState(*session_.game(), 1) : Json::object();
        addScreenState(out);
        return out;
    }
    Json dialogClasses() const {
        Json out = Json::array();
        const Json now = state();
        for (const Json& d : now["dialogs"]) out.push_back(d["class"]);
        return out;
    }
    void press(const char* name) {
        std::string error;
        ASSERT_TRUE(pressDialogButton(session_, name, error)) << error;
    }

    SimSession session_;
};

TEST_F(SimWin, LevelOneWonFromAFreshStoreLeadsToLevelTwo) {
    ASSERT_NO_FATAL_FAILURE(playLevelOneToItsWin());
    GameScene_Jelly* g = session_.game();
    EXPECT_EQ(dialogClasses(), Json::array({"WinLayer_Jelly"}));
    const int score = g->Score;
    const int stars = g->StarCount;
    EXPECT_GE(stars, 1);
    engine::Store& store = engine::Store::shared();
    EXPECT_EQ(store.getInteger("VelmoraScore001", -1), score);
    EXPECT_EQ(store.getInteger("VelmoraBestScore001", -1), score);
    EXPECT_EQ(store.getInteger("VelmoraXing001Current", -1), stars);
    EXPECT_EQ(store.getInteger("VelmoraXing002Current", -1), 0);

    press("btNext");
    // The loading screen stands between the dialog and the level for 3.1 s.
    session_.step(4 * 60);
    session_.advanceUntilPlay();
    ASSERT_NE(session_.game(), nullptr);
    Json after = state();
    EXPECT_EQ(after["scene"], "GAMESCENE");
    EXPECT_EQ(after["level"], 2);
    EXPECT_FALSE(after["flags"]["blWin"].get<bool>());
    EXPECT_EQ(after["store"]["VelmoraCurrentLevel"], 2);
    EXPECT_EQ(after["store"]["VelmoraXing002Current"], 0);
    EXPECT_EQ(after["store"]["VelmoraScore001"], score);
}

TEST_F(SimWin, TheRateDialogShowsOverTheWonDialogAndClosesBackToIt) {
    // No offer counted yet: a three-star win of level 1 passes the rate rule.
    ASSERT_NO_FATAL_FAILURE(playLevelOneToItsWin("VelmoraRateShowCount", 0));
    ASSERT_EQ(session_.game()->StarCount, 3);

    Json s = state();
    ASSERT_EQ(dialogClasses(), Json::array({"WinLayer_Jelly", "RateLayer"}));
    EXPECT_EQ(s["dialogs"][1]["z"], 110);
    const Json& won = s["dialogs"][0]["children"];
    EXPECT_NE(std::find(won.begin(), won.end(), "btNext"), won.end());
    EXPECT_EQ(std::find(won.begin(), won.end(), "btRate"), won.end()) << "the rate dialog lists its own";
    const Json& rate = s["dialogs"][1]["children"];
    EXPECT_NE(std::find(rate.begin(), rate.end(), "btRate"), rate.end());
    EXPECT_EQ(s["store"]["VelmoraRateShowCount"], 1);

    press("btRate");
    EXPECT_EQ(state()["store"]["VelmoraRate"], 1);
    press("btClose");
    EXPECT_EQ(dialogClasses(), Json::array({"WinLayer_Jelly"}));
    press("btRestart");
    // The loading screen stands between the dialog and the level for 3.1 s.
    session_.step(4 * 60);
    session_.advanceUntilPlay();
    EXPECT_EQ(state()["scene"], "GAMESCENE");
    EXPECT_EQ(state()["level"], 1);
}

}  // namespace

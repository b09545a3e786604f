// The soak's result check: each way a play's result can contradict what the player sees is named.
#include <gtest/gtest.h>

#include "game/GameScene_Jelly.h"
#include "services/Tarn_AdSDK.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tools/sim/SimResultCheck.h"
#include "tools/sim/SimSession.h"

using namespace velmora::sim;

namespace {

// Puts win flags, move budget and result reports at odds on a running level 5 and expects the
// check to name each clash. play() replaces the fixture's one session with a newly started level,
// and check() describes whatever that session holds at the moment, an empty string meaning no
// contradiction. play() must therefore come before check(), which dereferences the session.
class ResultCheck : public QuietSimTest<> {
protected:
    // blPause is static and outlives the session, so a play that ended under a dialog could leave
    // it set for the next test.
    void TearDown() override {
        GameScene_Jelly::blPause = false;
        QuietSimTest<>::TearDown();
    }
    GameScene_Jelly* play() {
        // The old session is destroyed by this assignment, so a game pointer from an earlier
        // play() has to be fetched again.
        session_ = std::make_unique<SimSession>();
        SimOptions options;
        std::string error;
        EXPECT_TRUE(session_->start(options, 5, error)) << error;
        session_->advanceUntilPlay();
        return session_->game();
    }
    std::string check() const { return describeResultFaults(*session_); }
    std::unique_ptr<SimSession> session_;
};

TEST_F(ResultCheck, ASoundPlayPassesAndEachContradictionIsNamed) {
    GameScene_Jelly* g = play();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(check(), "");

    // Failed: one report, the failed dialog, no stars. Then won on top of it.
    g->MoveCount = 0;
    g->OnBudgetSpent();
    EXPECT_EQ(check(), "");
    g->blWin = true;
    EXPECT_NE(check().find("won (blWin) under the failed dialog"), std::string::npos) << check();
    // The failed play has already reported 0, so this extra report of 1 makes the list [0, 1].
    Tarn_AdSDK::setUmeng(g->CurLevel, 0, g->Score, 1);
    EXPECT_NE(check().find("2 result reports in one play (result reports [0, 1])"), std::string::npos)
        << check();

    struct Case {
        void (*spoil)(GameScene_Jelly&);
        const char* fault;
    } cases[] = {
        {[](GameScene_Jelly& game) { game.blWin = true; }, "a won play was not reported won once"},
        {[](GameScene_Jelly& game) {
             // Flag and report agree here, which leaves the missing stored result as the fault to
             // find.
             game.blWin = true;
             Tarn_AdSDK::setUmeng(game.CurLevel, game.MoveCount, game.Score, 1);
         },
         "a won play is not stored"},
        {[](GameScene_Jelly& game) { Tarn_AdSDK::setUmeng(game.CurLevel, 0, game.Score, 0); },
         "a result was reported for a play still going on"},
        {[](GameScene_Jelly& game) { game.MoveCount = 0; }, "the budget is spent (0) but the play goes on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        g = play();
        ASSERT_NE(g, nullptr);
        c.spoil(*g);
        EXPECT_NE(check().find(c.fault), std::string::npos) << check();
    }

    // Won as the game does it: reported and stored at once.
    g = play();
    for (JellyMuBiao* target : g->vecMuBiao) target->Count = 0;
    g->Test_Win();
    EXPECT_EQ(check(), "");
}

}  // namespace

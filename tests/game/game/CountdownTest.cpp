// The one-second clock of a time-limited level: its start, its pauses, its last seconds and the end of the
// time.
#include <algorithm>

#include "dialogs/GameOver_Jelly.h"
#include "dialogs/WinLayer_Jelly.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "services/GameStore.h"
#include "tests/game/game/BoardLinkSupport.h"

using namespace engine;

namespace {

// 90 seconds, one colour target.
constexpr const char* kTimed = "1[90#5|1:10]500";

class CountdownTest : public BoardTest {
protected:
    // The first touch on a piece starts the clock; the chain of one is let go.
    void startClock() {
        down(2, 2);
        up();
        ASSERT_TRUE(g_->isScheduled(GameScene_Jelly::kCountdownKey));
        audio_->clearEvents();
    }
    void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(CountdownTest, RunsFromTheFirstTouchOncePerSecond) {
    startBoard(9, 9, kTimed);
    ASSERT_FALSE(g_->blMoveMode);
    const int total = g_->MoveCount;
    seconds(3);
    EXPECT_EQ(g_->MoveCount, total);
    startClock();
    seconds(0.95);
    EXPECT_EQ(g_->MoveCount, total);
    seconds(0.1);
    EXPECT_EQ(g_->MoveCount, total - 1);
    seconds(2);
    EXPECT_EQ(g_->MoveCount, total - 3);
    EXPECT_EQ(g_->lbMove->getString(), std::to_string(total - 3));
    // Far from the end, the seconds pass in silence.
    EXPECT_TRUE(audio_->effectsPlayed().empty());
}

TEST_F(CountdownTest, StandsStillWhilePausedAndAfterTheWin) {
    startBoard(9, 9, kTimed);
    startClock();
    const int left = g_->MoveCount;
    GameScene_Jelly::blPause = true;
    seconds(3);
    EXPECT_EQ(g_->MoveCount, left);
    GameScene_Jelly::blPause = false;
    seconds(1);
    EXPECT_EQ(g_->MoveCount, left - 1);
    g_->blWin = true;
    seconds(3);
    EXPECT_EQ(g_->MoveCount, left - 1);
}

TEST_F(CountdownTest, TicksItsLastNineSecondsThenTheTimeRunsOut) {
    startBoard(9, 9, kTimed);
    startClock();
    g_->MoveCount = 11;
    g_->Score = 240;
    seconds(1);  // 10 left: still silent
    EXPECT_TRUE(audio_->effectsPlayed().empty());
    seconds(9);  // 9 .. 1
    EXPECT_EQ(audio_->effectsPlayed(), std::vector<std::string>(9, "timejishi_jelly.mp3"));
    EXPECT_EQ(g_->GameOverArg, -1);
    audio_->clearEvents();
    seconds(1);
    EXPECT_EQ(g_->MoveCount, 0);
    // The clock's own sounds come first; the failed dialog's follow.
    std::vector<std::string> events = audio_->eventTexts();
    events.resize(std::min<std::size_t>(events.size(), 2));
    EXPECT_EQ(events, (std::vector<std::string>{"stopAllEffects", "playEffect timeover3_jelly.mp3"}));
    // The level ends: the score is kept and play is held.
    EXPECT_EQ(g_->GameOverArg, 0);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, g_->CurLevel, -1), 240);
    seconds(3);
    EXPECT_EQ(g_->MoveCount, 0);
}

TEST_F(CountdownTest, TimeRunningOutDuringAHeldChainLeavesTheEndToTheTurn) {
    startBoard(9, 9, kTimed);
    startClock();
    g_->MoveCount = 1;
    down(2, 2);  // held
    seconds(1);
    EXPECT_EQ(g_->MoveCount, 0);
    EXPECT_EQ(g_->GameOverArg, -1);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, g_->CurLevel, -1), -1);
}

// A chain that meets the last target, released with under two seconds left:
// wherever the last tick lands (during the clear, while pieces fall, while
// the turn ends), the level is won and nothing else is reported.
TEST_F(CountdownTest, TheLastChainReleasedAsTheTimeRunsOutWinsTheLevel) {
    for (int lead = 0; lead < 60; lead += 2) {
        SCOPED_TRACE("released " + std::to_string(120 - lead) + " frames before the last tick");
        engine::Store::setShared(nullptr);
        startBoard(9, 9, "1[90#5|1:3]500");
        startClock();
        g_->MoveCount = 3;
        seconds(1);  // two seconds left
        ASSERT_EQ(g_->MoveCount, 2);
        step(lead);
        // The level's only target: three pieces of its first colour.
        const auto kind = static_cast<FruitType_Jelly>(g_->vecMuBiao.at(0)->MuType);
        for (int x : {2, 3, 4}) paint(x, 4, kind);
        bridge_->clearCalls();
        drag({{2, 4}, {3, 4}, {4, 4}});
        ASSERT_EQ(g_->vecSelFruits.size(), 3u);
        up();
        for (int frame = 0; frame < 60 * 30 && !childOf<WinLayer_Jelly>(g_); ++frame) step();

        EXPECT_TRUE(g_->blWin);
        EXPECT_EQ(g_->GameOverArg, -1);
        EXPECT_EQ(childOf<GameOver_Jelly>(g_), nullptr);
        EXPECT_NE(childOf<WinLayer_Jelly>(g_), nullptr);
        EXPECT_GE(GameStore::getLevelInt(GameKeys::kXingCurrent, g_->CurLevel, -1), 0);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScoreOverCount, g_->CurLevel, 0), 0);
        std::vector<std::string> reports;
        for (const std::string& call : bridge_->callTexts())
            if (call.rfind("SetUmengWin(IIII)I", 0) == 0) reports.push_back(call.substr(call.rfind(' ') + 1));
        EXPECT_EQ(reports, std::vector<std::string>{"1"});
        GameScene_Jelly::blPause = false;
    }
}

}  // namespace

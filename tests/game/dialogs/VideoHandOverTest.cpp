// videoOK from other threads: handed to the main thread, it reaches the open video dialog and nothing else.
#include <thread>
#include <vector>

#include "dialogs/GameOver_Jelly.h"
#include "dialogs/PlayVideo_Layer.h"
#include "services/GameStore.h"
#include "services/SimulatedBridgeBackend.h"
#include "tests/game/dialogs/FailedSupport.h"

using namespace engine;

namespace {

class VideoHandOverTest : public FailedTest {
protected:
    // The budget is spent with the video due; the offer after its slide-in,
    // its video asked for.
    PlayVideo_Layer* waitingForTheVideo() {
        videoDue();
        g_->MoveCount = 0;
        g_->OnBudgetSpent();
        auto* dialog = childOf<PlayVideo_Layer>(g_);
        if (!dialog) return nullptr;
        seconds(0.65);
        press(dialog, "btPlayVideo");
        return dialog;
    }
    // The Java side reports from threads of its own, all at once.
    static void reportFromThreads(int threads) {
        std::vector<std::thread> java;
        for (int i = 0; i < threads; ++i) java.emplace_back([] { Tarn_AdSDK::videoOK(); });
        for (std::thread& t : java) t.join();
    }
};

TEST_F(VideoHandOverTest, AReportFromAnotherThreadReachesTheDialogOnTheNextFrame) {
    startBoard();
    PlayVideo_Layer* dialog = waitingForTheVideo();
    ASSERT_NE(dialog, nullptr);
    reportFromThreads(1);
    // Nothing is touched on the Java thread itself.
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), dialog);
    EXPECT_EQ(g_->MoveCount, 0);
    step();
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), nullptr);
    EXPECT_EQ(PlayVideo_Layer::getInstance(), nullptr);
    EXPECT_EQ(g_->MoveCount, 5);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_EQ(g_->GameOverArg, 1);
}

TEST_F(VideoHandOverTest, ManyReportsAtOnceGrantTheBonusOnce) {
    startBoard();
    ASSERT_NE(waitingForTheVideo(), nullptr);
    reportFromThreads(8);
    EXPECT_EQ(MainQueue::instance().pending(), 8u);
    step();
    EXPECT_EQ(MainQueue::instance().pending(), 0u);
    EXPECT_EQ(g_->MoveCount, 5);
    EXPECT_EQ(childOf<GameOver_Jelly>(g_), nullptr);
}

TEST_F(VideoHandOverTest, AReportWithNoVideoDialogOpenChangesNothing) {
    startBoard();
    const int moves = g_->MoveCount;
    reportFromThreads(2);
    step(2);
    EXPECT_EQ(g_->MoveCount, moves);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_EQ(g_->GameOverArg, -1);
    EXPECT_EQ(childOf<GameOver_Jelly>(g_), nullptr);
    // Nor is it kept for a dialog that opens later.
    PlayVideo_Layer* dialog = waitingForTheVideo();
    ASSERT_NE(dialog, nullptr);
    step(2);
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), dialog);
}

TEST_F(VideoHandOverTest, AReportAfterTheOfferTimedOutChangesNothing) {
    startBoard();
    videoDue();
    g_->MoveCount = 0;
    g_->OnBudgetSpent();
    ASSERT_NE(childOf<PlayVideo_Layer>(g_), nullptr);
    seconds(10.7);
    ASSERT_EQ(childOf<PlayVideo_Layer>(g_), nullptr);
    ASSERT_NE(childOf<GameOver_Jelly>(g_), nullptr);
    const int failures = GameStore::getInt(GameKeys::kOverCountVideo, 0);
    reportFromThreads(1);
    step(2);
    EXPECT_EQ(g_->MoveCount, 0);
    EXPECT_EQ(g_->GameOverArg, 0);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_NE(childOf<GameOver_Jelly>(g_), nullptr);
    EXPECT_EQ(GameStore::getInt(GameKeys::kOverCountVideo, 0), failures);
}

TEST_F(VideoHandOverTest, TheSimulatedJavaSidesVideoEarnsTheBonusAfterItsDelay) {
    startBoard();
    auto timer = std::make_shared<SteppedBridgeTimer>(clock_);
    SimulatedBridgeSettings settings;
    settings.videoSeconds = 2.0;
    settings.log = false;
    Tarn_AdSDK::setBackend(std::make_unique<SimulatedBridgeBackend>(std::move(settings), timer));
    bridge_ = nullptr;
    // The simulated side has a video ready; this failure is the third.
    GameStore::setInt(GameKeys::kOverCountVideo, 2);
    g_->MoveCount = 0;
    g_->OnBudgetSpent();
    auto* dialog = childOf<PlayVideo_Layer>(g_);
    ASSERT_NE(dialog, nullptr);
    seconds(0.65);
    press(dialog, "btPlayVideo");
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            step();
            timer->runDue();
        }
    };
    frames(119);
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), dialog);
    frames(2);
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), nullptr);
    EXPECT_EQ(g_->MoveCount, 5);
    EXPECT_FALSE(GameScene_Jelly::blPause);
}

}  // namespace

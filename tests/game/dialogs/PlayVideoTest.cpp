// The video offer: when it comes, what watching buys, declining, the countdown and a late videoOK.
#include "dialogs/GameOver_Jelly.h"
#include "dialogs/PlayVideo_Layer.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/GameStore.h"
#include "tests/game/dialogs/FailedSupport.h"

using namespace engine;

namespace {

// 90 seconds, one colour target.
constexpr const char* kTimed = "1[90#5|1:10]500";

// Brings a board to the end of its moves or seconds with a video due, then follows the offer to
// one of its two ends. Watching hands back a bonus and play goes on with GameOverArg 1; declining,
// by the close button, by waiting or because the dialog cannot be built, opens GameOver_Jelly with
// GameOverArg 0. videoDue must run before the budget is spent, since the offer is decided there. A
// videoOK is delivered on the next frame, so videoWatched steps once before anything is checked.
class PlayVideoTest : public FailedTest {
protected:
    // The budget runs out with the video due; the offer after its slide-in.
    PlayVideo_Layer* offer() {
        videoDue();
        g_->MoveCount = 0;
        g_->OnBudgetSpent();
        auto* dialog = childOf<PlayVideo_Layer>(g_);
        // Waits out the slide-in. A null result is passed on, so callers assert on it first.
        if (dialog) seconds(0.65);
        return dialog;
    }
    bool shown(Node* dialog, const char* name) {
        Node* n = findNodeInFile(dialog, name);
        return n && n->isVisible();
    }
    // videoOK from the Java side, delivered on the next frame.
    void videoWatched() {
        Tarn_AdSDK::videoOK();
        step();
    }
};

TEST_F(PlayVideoTest, OfferedOnEveryThirdFailureWithAVideoReadyOncePerPlay) {
    startBoard();
    for (int failure = 1; failure <= 7; ++failure) {
        for (int ready : {0, 1}) {
            // The store holds the failures before this one: a stored 2 makes this the third, which
            // is due, while a stored 3 makes it the fourth, which is not.
            GameStore::setInt(GameKeys::kOverCountVideo, failure - 1);
            bridge_->setAnswer("hasVideo", ready);
            // The flag is static and set by an offer; left alone, the offer at failure 3 would
            // block the one at 6.
            GameScene_Jelly::blVideo = false;
            const bool due = failure % 3 == 0 && ready;
            EXPECT_EQ(g_->IsShowVideo(), due) << failure << " ready " << ready;
            EXPECT_EQ(GameScene_Jelly::blVideo, due);
            // Once made, the offer is not made again in this play.
            if (due) {
                EXPECT_FALSE(g_->IsShowVideo()) << failure;
            }
        }
    }
}

TEST_F(PlayVideoTest, WatchingGivesFiveMoreMovesOnAMoveLevel) {
    startBoard();
    PlayVideo_Layer* dialog = offer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 100);
    EXPECT_EQ(PlayVideo_Layer::getInstance(), dialog);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_TRUE(shown(dialog, "spmovesicon"));
    EXPECT_FALSE(shown(dialog, "sptimeicon"));
    EXPECT_FALSE(shown(dialog, "progress"));

    press(dialog, "btPlayVideo");
    press(dialog, "btPlayVideo");  // a second tap starts nothing
    EXPECT_EQ(bridge_->countOf("play_Video"), 1);
    // The countdown no longer runs while the video plays.
    const float left = dialog->getCountdown()->getPercentage();
    // Twice the ten seconds the countdown allows, so a countdown still running would have closed
    // the dialog.
    seconds(20);
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), dialog);
    EXPECT_FLOAT_EQ(dialog->getCountdown()->getPercentage(), left);

    // The board offers no chain: play goes on only after it is checked and reshuffled.
    const int reshuffles = g_->ReshuffleCount;
    videoWatched();
    EXPECT_EQ(g_->ReshuffleCount, reshuffles + 1);
    EXPECT_EQ(g_->NoLinkCount, 1);
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), nullptr);
    EXPECT_EQ(PlayVideo_Layer::getInstance(), nullptr);
    EXPECT_EQ(g_->MoveCount, 5);
    EXPECT_EQ(g_->lbMove->getString(), "5");
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_EQ(g_->GameOverArg, 1);
    EXPECT_EQ(childOf<GameOver_Jelly>(g_), nullptr);
    // Not counted as a failure.
    EXPECT_EQ(GameStore::getInt(GameKeys::kOverCountVideo, -1), 2);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScoreOverCount, 1, 0), 0);

    // Running out again in the same play brings no second offer.
    g_->MoveCount = 0;
    // The budget is spent again without calling videoDue or clearing blVideo, so the result opens
    // directly.
    g_->OnBudgetSpent();
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), nullptr);
    EXPECT_NE(childOf<GameOver_Jelly>(g_), nullptr);
}

TEST_F(PlayVideoTest, WatchingGivesTwentyMoreSecondsOnATimedLevelAndTheClockGoesOn) {
    startBoard(9, 9, kTimed);
    GameStore::setInt(GameKeys::kMoveTime, 1);
    videoDue();
    down(2, 2);
    up();
    // On a timed level MoveCount holds seconds. With one left, 1.05 seconds let the clock itself
    // spend the budget, where the other tests call OnBudgetSpent.
    g_->MoveCount = 1;
    seconds(1.05);
    auto* dialog = childOf<PlayVideo_Layer>(g_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(g_->MoveCount, 0);
    EXPECT_TRUE(shown(dialog, "sptimeicon"));
    EXPECT_FALSE(shown(dialog, "spmovesicon"));
    seconds(0.65);
    press(dialog, "btPlayVideo");
    videoWatched();
    EXPECT_EQ(g_->MoveCount, 20);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    seconds(1);
    EXPECT_EQ(g_->MoveCount, 19);
}

TEST_F(PlayVideoTest, ClosingDeclinesAndALateVideoOkChangesNothing) {
    startBoard();
    PlayVideo_Layer* dialog = offer();
    ASSERT_NE(dialog, nullptr);
    // The video is asked for before closing, so its report can still arrive when the dialog is
    // gone.
    press(dialog, "btPlayVideo");
    press(dialog, "btClose");
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), nullptr);
    EXPECT_EQ(PlayVideo_Layer::getInstance(), nullptr);
    ASSERT_NE(childOf<GameOver_Jelly>(g_), nullptr);
    EXPECT_EQ(g_->GameOverArg, 0);
    EXPECT_EQ(GameStore::getInt(GameKeys::kOverCountVideo, -1), 3);

    videoWatched();
    EXPECT_EQ(g_->MoveCount, 0);
    EXPECT_EQ(g_->GameOverArg, 0);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_NE(childOf<GameOver_Jelly>(g_), nullptr);
}

TEST_F(PlayVideoTest, DoingNothingDeclinesAfterTheSlideInAndTenSeconds) {
    startBoard();
    videoDue();
    g_->MoveCount = 0;
    g_->OnBudgetSpent();
    auto* dialog = childOf<PlayVideo_Layer>(g_);
    ASSERT_NE(dialog, nullptr);
    // The slide-in and ten seconds end between 10.5 seconds, where the offer still stands, and
    // 10.65, where it has gone.
    seconds(10.5);
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), dialog);
    EXPECT_GT(dialog->getCountdown()->getPercentage(), 0.0f);
    // Leaves just the sounds of the timeout to count; the button sound is among them although
    // nobody taps.
    audio_->clearEvents();
    seconds(0.15);
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), nullptr);
    EXPECT_NE(childOf<GameOver_Jelly>(g_), nullptr);
    EXPECT_EQ(g_->GameOverArg, 0);
    EXPECT_EQ(played("effect-button_jelly.mp3"), 1);
    EXPECT_EQ(played("gameover_jelly.mp3"), 1);
}

TEST_F(PlayVideoTest, ABrokenNodeFileCountsAsDeclined) {
    startBoard();
    // Has to come before the budget is spent, because the dialog is built during that call.
    breakNodeFile("videoNode.csb");
    videoDue();
    g_->MoveCount = 0;
    g_->OnBudgetSpent();
    EXPECT_EQ(childOf<PlayVideo_Layer>(g_), nullptr);
    EXPECT_EQ(PlayVideo_Layer::getInstance(), nullptr);
    EXPECT_NE(childOf<GameOver_Jelly>(g_), nullptr);
    EXPECT_EQ(g_->GameOverArg, 0);
}

}  // namespace

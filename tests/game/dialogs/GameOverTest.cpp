// The failed dialog: what it records, its label, its buttons and a missing node file.
#include "dialogs/GameOver_Jelly.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/LevelScene.h"
#include "services/GameStore.h"
#include "tests/game/dialogs/FailedSupport.h"

using namespace engine;

namespace {

using GameOverTest = FailedTest;

// The cases put the score above, below and level with the stored best: 300 replaces 200, 100
// leaves 200 standing, and 0 against 0 stays 0.
TEST_F(GameOverTest, TheEndOfTheBudgetOpensItAndRecordsTheFailure) {
    struct Case {
        int score, best, bestAfter;
    } cases[] = {{300, 200, 300}, {100, 200, 200}, {0, 0, 0}};
    // Every round ends with both counters raised by one, so each starts by putting them back to 4
    // and 7.
    for (const Case& c : cases) {
        startBoard();
        GameStore::setLevelInt(GameKeys::kBestScore, 1, c.best);
        GameStore::setLevelInt(GameKeys::kScoreOverCount, 1, 4);
        GameStore::setInt(GameKeys::kOverCountVideo, 7);
        g_->Score = c.score;
        g_->MoveCount = 0;
        // Emptied just before the failure, so that the calls counted below come from OnBudgetSpent
        // and not from starting the board.
        bridge_->clearCalls();
        g_->OnBudgetSpent();

        auto* dialog = childOf<GameOver_Jelly>(g_);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getLocalZOrder(), 100);
        EXPECT_EQ(g_->GameOverArg, 0);
        EXPECT_TRUE(GameScene_Jelly::blPause);
        EXPECT_TRUE(g_->getChildByName("DLGBK")->isVisible());
        EXPECT_EQ(played("gameover_jelly.mp3"), 1);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 1, -1), c.score);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScoreOverCount, 1, -1), 5);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kBestScore, 1, -1), c.bestAfter);
        EXPECT_EQ(GameStore::getInt(GameKeys::kOverCountVideo, -1), 8);
        std::vector<std::string> calls = bridge_->callTexts();
        // A call text is the method name, its signature and then the arguments. The signature
        // tells the two SetUmengWin overloads apart; only the longer one carries the score, as in
        // "1 0 300 0" for the first case.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "SetUmengWin(II)I 1 0"), calls.end());
        EXPECT_NE(
            std::find(calls.begin(), calls.end(), "SetUmengWin(IIII)I 1 0 " + std::to_string(c.score) + " 0"),
            calls.end());
        EXPECT_EQ(bridge_->countOf("on_ShowFailDlgAd0"), 1);
        EXPECT_NE(audio_->eventTexts().end(),
                  std::find(audio_->eventTexts().begin(), audio_->eventTexts().end(), "pauseMusic"));

        // Buttons pop in, close first; the second hook follows the last one, with a click.
        auto* close = dynamic_cast<Button*>(findNodeInFile(dialog, "btClose"));
        auto* replay = dynamic_cast<Button*>(findNodeInFile(dialog, "btRestart"));
        ASSERT_TRUE(close && replay);
        EXPECT_FLOAT_EQ(replay->getScaleX(), 0.0f);
        step(60);
        EXPECT_FLOAT_EQ(close->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(replay->getScaleX(), 1.0f);
        EXPECT_EQ(bridge_->countOf("on_ShowFailDlgAd1"), 1);
        EXPECT_EQ(played("effect-button_jelly.mp3"), 1);
        // A tap on the board is swallowed.
        down(2, 2);
        up();
        EXPECT_TRUE(g_->vecSelFruits.empty());
    }
}

// Level 70 in chapter 2 reads 2-6, so the shown number is 70 less the 64 levels before that
// chapter.
TEST_F(GameOverTest, ShowsTheLevelAsChapterAndNumber) {
    startBoard();
    GameStore::setInt(GameKeys::kCurrentLevel, 70);
    GameStore::setInt(GameKeys::kCurrentBigLevel, 2);
    // Creating the dialog is enough to count the failure, as OnBudgetSpent is not called here. It
    // is never added to a parent, so the RefPtr is what holds it.
    RefPtr<GameOver_Jelly> dialog(GameOver_Jelly::create());
    ASSERT_NE(dialog, nullptr);
    auto* label = dynamic_cast<Text*>(findNodeInFile(dialog.get(), "lbLevel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "2-6");
    // The failure is counted for the level the key names.
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScoreOverCount, 70, 0), 1);
    // The board was started on level 1, whose count must stay untouched: the stored key decides,
    // not the running board.
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScoreOverCount, 1, 0), 0);
}

// Both buttons clean up in the same way and differ only in the scene they lead to.
TEST_F(GameOverTest, RestartGoesThroughTheLoadingScreenAndCloseToTheLevelSelection) {
    struct Case {
        const char* button;
        std::string scene;
    } cases[] = {{"btRestart", "LOADSCENE"}, {"btClose", LevelScene::kSceneName}};
    for (const Case& c : cases) {
        startBoard();
        g_->MoveCount = 0;
        g_->OnBudgetSpent();
        step(60);
        auto* dialog = childOf<GameOver_Jelly>(g_);
        ASSERT_NE(dialog, nullptr);
        Scene* before = Director::getInstance().getRunningScene();
        // The buttons' pop-in has already played the click once, so without this the count after
        // the tap would be 2.
        audio_->clearEvents();
        press(dialog, c.button);
        // The old scene is checked before the next step, because g_ belongs to it and the scene
        // change follows within two frames.
        EXPECT_EQ(childOf<GameOver_Jelly>(g_), nullptr) << c.button;
        EXPECT_FALSE(g_->getChildByName("DLGBK")->isVisible()) << c.button;
        EXPECT_EQ(played("effect-button_jelly.mp3"), 1);
        std::vector<std::string> events = audio_->eventTexts();
        EXPECT_NE(std::find(events.begin(), events.end(), "resumeMusic"), events.end());
        step(2);
        Scene* after = Director::getInstance().getRunningScene();
        ASSERT_NE(after, before) << c.button;
        EXPECT_EQ(after->getName(), c.scene) << c.button;
    }
}

// The dialog cannot be built, yet the failure is still counted and the player lands in the level
// selection instead of staying in a paused level.
TEST_F(GameOverTest, ABrokenNodeFileStillLeavesTheLevel) {
    startBoard();
    // Has to come before the budget runs out, since the dialog's node file is looked up at that
    // moment.
    breakNodeFile("gameOverNode.csb");
    g_->MoveCount = 0;
    g_->OnBudgetSpent();
    EXPECT_EQ(childOf<GameOver_Jelly>(g_), nullptr);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScoreOverCount, 1, 0), 1);
    step(2);
    EXPECT_EQ(Director::getInstance().getRunningScene()->getName(), LevelScene::kSceneName);
}

}  // namespace

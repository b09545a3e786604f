// The won dialog: what it records, its stars and labels, the rate offer, its buttons and a missing node file.
#include <optional>

#include "dialogs/RateLayer.h"
#include "dialogs/WinLayer_Jelly.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/LevelBigScrollScene.h"
#include "menus/LevelScene.h"
#include "services/GameStore.h"
#include "tests/game/dialogs/FailedSupport.h"

using namespace engine;

namespace {

// Ends a level as won and checks what is stored, what the dialog shows and where its buttons lead.
// finishWin sets the layer's fields and runs the end of the bonus, which records the result and
// opens the dialog within the same call; wonLevel writes the stored level and stars for tests that
// need another level than the board's own. The dialog then needs about 90 frames before its
// buttons are in place. Under some conditions a RateLayer opens as its child and covers those
// buttons until it is closed.
class WinLayerTest : public FailedTest {
protected:
    // Level level won with stars: the keys the game layer writes before the dialog.
    void wonLevel(int level, int stars) {
        GameStore::setInt(GameKeys::kCurrentLevel, level);
        GameStore::setLevelInt(GameKeys::kXingCurrent, level, stars);
    }
    // The game layer reaches the end of its bonus with nothing left to fire.
    void finishWin(int score, int stars) {
        // The fields must be set before the call below, which reads the result from them; no moves
        // left means no bonus to wait for.
        g_->Score = score;
        g_->StarCount = stars;
        g_->MoveCount = 0;
        g_->blWin = true;
        g_->WinHouFengKuang();
    }
    std::string text(Node* dialog, const char* name) {
        auto* label = dynamic_cast<Text*>(findNodeInFile(dialog, name));
        // A missing label, or a node of another type, gives a text that no expected label equals,
        // so the comparison fails instead of the test crashing.
        return label ? label->getString() : "<none>";
    }
    bool shown(Node* dialog, const char* name) {
        Node* node = findNodeInFile(dialog, name);
        return node && node->isVisible();
    }
};

TEST_F(WinLayerTest, TheEndOfTheBonusOpensItAndTheResultIsRecorded) {
    // An empty next means that nothing is stored for level 2 beforehand. In the first case 300
    // beats the best of 200 and level 2 is opened with 0 stars; in the second 100 leaves the best
    // at 200 and level 2 keeps its 3.
    struct Case {
        int score, best, bestAfter;
        std::optional<int> next;
        int nextAfter, stars;
        bool video;
    } cases[] = {
        {300, 200, 300, std::nullopt, 0, 2, false},
        {100, 200, 200, 3, 3, 1, true},  // a lower replay keeps the best; an open successor keeps its stars
        {0, 0, 0, 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        startBoard();
        GameStore::setLevelInt(GameKeys::kBestScore, 1, c.best);
        // Three stars from an earlier play, so the cases with 2 and 1 show that a worse replay
        // overwrites them, unlike the best score.
        GameStore::setLevelInt(GameKeys::kXingCurrent, 1, 3);
        if (c.next) GameStore::setLevelInt(GameKeys::kXingCurrent, 2, *c.next);
        GameStore::setInt(GameKeys::kOverCountVideo, 4);
        GameScene_Jelly::blVideo = c.video;
        bridge_->clearCalls();
        finishWin(c.score, c.stars);

        auto* dialog = childOf<WinLayer_Jelly>(g_);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getLocalZOrder(), 100);
        EXPECT_TRUE(GameScene_Jelly::blPause);
        EXPECT_TRUE(g_->getChildByName("DLGBK")->isVisible());
        EXPECT_EQ(played("win_jelly.mp3"), 1);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 1, -1), c.score);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 1, -1), c.stars) << "the latest play counts";
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kBestScore, 1, -1), c.bestAfter);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 2, -1), c.nextAfter);
        // A win adds to this count just when the video was offered in the same play: 4 becomes 5,
        // otherwise it stays 4.
        EXPECT_EQ(GameStore::getInt(GameKeys::kOverCountVideo, -1), c.video ? 5 : 4);
        std::vector<std::string> calls = bridge_->callTexts();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "SetUmengWin(II)I 1 1"), calls.end());
        EXPECT_EQ(bridge_->countOf("on_ShowWinDlgAd0"), 1);
        std::vector<std::string> events = audio_->eventTexts();
        EXPECT_NE(std::find(events.begin(), events.end(), "pauseMusic"), events.end());

        EXPECT_EQ(dialog->getXingCount(), c.stars);
        EXPECT_EQ(text(dialog, "lbScore"), std::to_string(c.score));
        EXPECT_EQ(text(dialog, "lbLevel"), "1-1");
        const char* lit[3] = {"xing11", "xing21", "xing31"};
        const char* places[3] = {"xing10", "xing20", "xing30"};
        // Stars light from the first place on: with 2 stars xing11 and xing21 show and xing31 does
        // not.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(dialog, lit[i]), i < c.stars) << lit[i];
        auto* next = dynamic_cast<Button*>(findNodeInFile(dialog, "btNext"));
        ASSERT_NE(next, nullptr);
        EXPECT_FLOAT_EQ(next->getScaleX(), 0.0f);

        // Stars spin in and cover their places; the buttons pop in, then the second hook.
        step(60);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown(dialog, places[i]), i >= c.stars) << places[i];
            if (i < c.stars) {
                EXPECT_FLOAT_EQ(findNodeInFile(dialog, lit[i])->getScaleX(), 1.0f);
            }
        }
        EXPECT_EQ(bridge_->countOf("on_ShowWinDlgAd1"), 0) << "the last button is still popping in";
        step(30);
        EXPECT_FLOAT_EQ(next->getScaleX(), 1.0f);
        EXPECT_EQ(bridge_->countOf("on_ShowWinDlgAd1"), 1);
        down(2, 2);
        up();
        EXPECT_TRUE(g_->vecSelFruits.empty()) << "the board is out of reach";
        // The flag is static and outlives the board, so it is put back for whatever runs next.
        GameScene_Jelly::blVideo = false;
    }
}

TEST_F(WinLayerTest, TheRateDialogIsOfferedAfterThreeStarsInTheFirstChapterEverySevenLevels) {
    // The cases fit one rule: three stars, not rated yet, level at most 64, and level above seven
    // times the stored count, which is 1 when absent. So 8 passes with no count (8 > 7), 14 fails
    // with a count of 2 (14 is not above 14), 15 passes, and 64 fails with a count of 10 (64 <
    // 70).
    struct Case {
        int level, stars, rated;
        std::optional<int> offers;
        bool rate;
    } cases[] = {
        {7, 3, 0, std::nullopt, false},
        {8, 3, 0, std::nullopt, true},
        {8, 2, 0, std::nullopt, false},
        {8, 3, 1, std::nullopt, false},
        {14, 3, 0, 2, false},
        {15, 3, 0, 2, true},
        {64, 3, 0, 1, true},
        {65, 3, 0, 1, false},
        {64, 3, 0, 10, false},
    };
    startBoard();
    // An advertisement is on offer in each case, so where it is left out the rate dialog is the
    // reason.
    bridge_->setAnswer("hasNative", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        wonLevel(c.level, c.stars);
        GameStore::setInt(GameKeys::kRate, c.rated);
        // The store is shared by all the cases, so an absent count has to be erased, or the
        // previous case's would be used.
        if (c.offers)
            GameStore::setInt(GameKeys::kRateShowCount, *c.offers);
        else
            Store::shared().erase(GameKeys::kRateShowCount);
        bridge_->clearCalls();
        // Created without a parent, so this reference is what keeps the dialog alive through the
        // checks.
        RefPtr<WinLayer_Jelly> dialog(WinLayer_Jelly::create());
        ASSERT_NE(dialog, nullptr);
        RateLayer* rate = childOf<RateLayer>(dialog.get());
        EXPECT_EQ(rate != nullptr, c.rate);
        const int before = c.offers.value_or(1);
        // Showing the offer moves the count on by one, which puts the next offer at least seven
        // levels later.
        EXPECT_EQ(GameStore::getInt(GameKeys::kRateShowCount, 1), c.rate ? before + 1 : before);
        if (rate) {
            EXPECT_EQ(rate->getLocalZOrder(), 110);
        }
        // The native advertisement is asked for either way, and left out under the rate dialog.
        EXPECT_EQ(bridge_->countOf("hasNative"), 1);
        EXPECT_EQ(dialog->getAdFlag(), c.rate ? 0 : 1);
        EXPECT_EQ(bridge_->countOf("on_ShowNativeAd"), c.rate ? 0 : 1);
        EXPECT_EQ(findNodeInFile(dialog.get(), "adkuang") != nullptr, !c.rate);
    }
}

TEST_F(WinLayerTest, ButtonsLeaveForAReplayTheNextLevelTheChapterListOrTheLevelSelection) {
    // A replay and the next level go through the loading screen in level mode.
    struct Case {
        // Levels 64, 128, 192, 256 and 350 lead to the chapter list instead of the loading screen.
        // The current level still moves on by one there, as it does from 5 or 63.
        const char* button;
        int level;
        std::string scene;
        int currentAfter;
    } cases[] = {
        {"btRestart", 5, "LOADSCENE", 5},
        {"btClose", 5, LevelScene::kSceneName, 5},
        {"btNext", 5, "LOADSCENE", 6},
        {"btNext", 63, "LOADSCENE", 64},
        {"btNext", 64, LevelBigScrollScene::kSceneName, 65},
        {"btNext", 128, LevelBigScrollScene::kSceneName, 129},
        {"btNext", 192, LevelBigScrollScene::kSceneName, 193},
        {"btNext", 256, LevelBigScrollScene::kSceneName, 257},
        {"btNext", 350, LevelBigScrollScene::kSceneName, 351},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " after " + std::to_string(c.level));
        startBoard();
        // Two stars keep the rate dialog away; with three, level 64 could bring it up and it would
        // cover the buttons pressed below.
        wonLevel(c.level, 2);
        finishWin(100, 2);
        auto* dialog = childOf<WinLayer_Jelly>(g_);
        ASSERT_NE(dialog, nullptr);
        step(90);
        Scene* before = Director::getInstance().getRunningScene();
        // The button sound and resumeMusic checked below must come from this press, not from the
        // opening.
        audio_->clearEvents();
        // The press takes the dialog off the layer, and no reference is held here, so the pointer
        // must not be used afterwards.
        press(dialog, c.button);
        EXPECT_EQ(childOf<WinLayer_Jelly>(g_), nullptr);
        // A new level's set-up holds play again at once; the dimming shows the resume.
        EXPECT_FALSE(g_->getChildByName("DLGBK")->isVisible());
        EXPECT_EQ(played("effect-button_jelly.mp3"), 1);
        std::vector<std::string> events = audio_->eventTexts();
        EXPECT_NE(std::find(events.begin(), events.end(), "resumeMusic"), events.end());
        // The scene change is not in effect at once; it is looked for two frames later.
        step(2);
        Scene* after = Director::getInstance().getRunningScene();
        ASSERT_NE(after, before);
        EXPECT_EQ(after->getName(), c.scene);
        EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, -1), c.currentAfter);
    }
}

TEST_F(WinLayerTest, ABrokenNodeFileStillRecordsTheWinAndLeavesTheLevel) {
    startBoard();
    breakNodeFile("winNode.csb");
    finishWin(250, 2);
    EXPECT_EQ(childOf<WinLayer_Jelly>(g_), nullptr);
    // With no dialog there is no button to release play or to leave by, so the game layer has to
    // do both itself.
    EXPECT_FALSE(GameScene_Jelly::blPause);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kBestScore, 1, 0), 250);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 2, -1), 0);
    step(2);
    EXPECT_EQ(Director::getInstance().getRunningScene()->getName(), LevelScene::kSceneName);
}

TEST_F(WinLayerTest, TheRateDialogRatesAsOftenAsTappedAndGivesTheTouchesBackWhenClosed) {
    startBoard();
    // Level 8 with three stars is the lowest level that brings the rate dialog when no count is
    // stored.
    wonLevel(8, 3);
    finishWin(900, 3);
    auto* dialog = childOf<WinLayer_Jelly>(g_);
    ASSERT_NE(dialog, nullptr);
    // Held because its parent is read after it has closed.
    RefPtr<RateLayer> rate(childOf<RateLayer>(dialog));
    ASSERT_NE(rate, nullptr);
    step(90);

    audio_->clearEvents();
    press(rate.get(), "btRate");
    press(rate.get(), "btRate");
    EXPECT_EQ(bridge_->countOf("on_Rate"), 2);
    // Two taps reach the Java side twice, but the stored value is a flag and stays at 1.
    EXPECT_EQ(GameStore::getInt(GameKeys::kRate, 0), 1);
    EXPECT_EQ(played("effect-button_jelly.mp3"), 2);
    EXPECT_EQ(rate->getParent(), dialog) << "rating leaves the dialog open";

    // The won dialog's buttons are covered while it is open.
    Scene* before = Director::getInstance().getRunningScene();
    press(dialog, "btNext");
    // Two frames are enough for a scene change in the button test above, so an unchanged scene
    // means that the press did nothing.
    step(2);
    EXPECT_EQ(Director::getInstance().getRunningScene(), before);

    press(rate.get(), "btClose");
    EXPECT_EQ(rate->getParent(), nullptr);
    // Two rating taps and this close make three; the covered press on btNext added no sound.
    EXPECT_EQ(played("effect-button_jelly.mp3"), 3);
    // The same press that was stopped before now changes the scene, so closing has given the
    // touches back.
    press(dialog, "btNext");
    step(2);
    EXPECT_NE(Director::getInstance().getRunningScene(), before);
}

}  // namespace

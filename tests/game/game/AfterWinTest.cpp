// After the win: the budget turns into props in passes of five, the props on the board fire, the won dialog
// opens.
#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs/WinLayer_Jelly.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "services/GameStore.h"
#include "tests/game/game/BoardLinkSupport.h"

namespace {

// Puts a board into the won state, lets the scene's after-win series run, and watches it from
// outside until a WinLayer_Jelly appears among the scene's children. Most tests fake the win
// through win() and then enter the series by RunAllDownActionOver_Jelly or WinHouFengKuang; the
// last one wins with a real chain. Progress is read from MoveCount, ActionCount and the lbMove
// text between frames. The static blPause is shared with the dialogs: the won dialog leaves it
// set, so it has to be cleared before another board is played.
class AfterWinTest : public BoardTest {
protected:
    void TearDown() override {
        GameScene_Jelly::blPause = false;
        BoardTest::TearDown();
    }
    // The level is won with budget left; the label shows it.
    void win(bool moveMode, int budget) {
        // The board must exist first: startBoard replaces g_ and runs frames until the intro
        // closes, so the won state goes onto a board already at rest.
        startBoard();
        g_->blMoveMode = moveMode;
        g_->MoveCount = budget;
        g_->lbMove->setString(std::to_string(budget));
        g_->blWin = true;
    }
    // Null until the dialog is a direct child of the scene, which lets the frame loops use it as
    // their stop condition.
    WinLayer_Jelly* wonDialog() const {
        for (engine::Node* child : g_->getChildren())
            if (auto* d = dynamic_cast<WinLayer_Jelly*>(child)) return d;
        return nullptr;
    }
    int wonDialogs() const {
        int n = 0;
        for (engine::Node* child : g_->getChildren()) n += dynamic_cast<WinLayer_Jelly*>(child) ? 1 : 0;
        return n;
    }
    int piecesWithProps() const {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (g_->ModeMap[x][y] && g_->ModeMap[x][y]->GetDJType() != DJ_None) ++n;
        return n;
    }
};

TEST_F(AfterWinTest, TheBudgetFliesInAsPropsFiveAtATimeUntilTheWonDialog) {
    struct Case {
        bool moveMode;
        // With moveMode false a flight takes up to five units, so 12 goes as 5 + 5 + 2: three
        // flights in one pass. With moveMode true a flight costs one move, so 7 needs a pass of
        // five and a pass of two.
        int budget;
        // After each pass: budget left and flights that took off.
        std::vector<std::pair<int, int>> passes;
        // The label trails MoveCount: for 12 the count is 0 right after the first call, while the
        // text still steps through 7 and 2.
        std::vector<std::string> labels;
    } cases[] = {
        {false, 12, {{0, 3}}, {"12", "7", "2", "0"}},
        {true, 7, {{2, 5}, {0, 2}}, {"7", "6", "5", "4", "3", "2", "1", "0"}},
        {true, 1, {{0, 1}}, {"1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        win(c.moveMode, c.budget);
        g_->RunAllDownActionOver_Jelly();
        // The first pass takes off inside the call above, so it is recorded before any frame runs.
        std::vector<std::pair<int, int>> passes{{g_->MoveCount, g_->ActionCount}};
        EXPECT_EQ(piecesWithProps(), g_->ActionCount) << "each flight claims its piece";
        std::vector<std::string> labels{c.labels.front()};
        for (int frame = 0; frame < 60 * 30 && !wonDialog(); ++frame) {
            // A drop in MoveCount within one frame marks a new pass, and ActionCount read in that
            // same frame gives its flights.
            const int before = g_->MoveCount;
            step();
            if (g_->MoveCount != before) passes.emplace_back(g_->MoveCount, g_->ActionCount);
            if (g_->lbMove->getString() != labels.back()) labels.push_back(g_->lbMove->getString());
        }
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(labels, c.labels);
        ASSERT_NE(wonDialog(), nullptr);
        EXPECT_EQ(wonDialog()->getLocalZOrder(), 100);
        EXPECT_TRUE(GameScene_Jelly::blPause);
        EXPECT_EQ(piecesWithProps(), 0) << "every prop has fired";
    }
}

TEST_F(AfterWinTest, APassFiresLineAndAreaPropsAndOneSameColourPropAfterAPause) {
    win(true, 0);
    // The references keep the pieces alive after the board drops them, so their parent can still
    // be checked at the end.
    engine::RefPtr<JellyMode> heng(paint(1, 1, FT_Fruit1, DJ_Heng));
    engine::RefPtr<JellyMode> tongSe(paint(2, 5, FT_Fruit2, DJ_TongSe));
    engine::RefPtr<JellyMode> laterTongSe(paint(6, 3, FT_Fruit3, DJ_TongSe));
    engine::RefPtr<JellyMode> area(paint(7, 7, FT_Fruit4, DJ_ZhouWei));
    paint(4, 4, FT_Fruit5, DJ_LianJie);

    EXPECT_TRUE(g_->WinHouFengKuang());
    // The props are taken column by column. The same-colour prop at (6, 3) is passed over because
    // (2, 5) came first, and the DJ_LianJie piece is not taken.
    EXPECT_EQ(chainCells(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 5}, {7, 7}}));
    // The pause is timed by a hidden sprite, held here so that its removal can be seen.
    engine::RefPtr<engine::Node> wait;
    for (engine::Node* child : g_->getChildren())
        if (pictureOf(child) == "kongge_jelly.png") wait = child;
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(wait->isVisible());
    EXPECT_EQ(wait->getLocalZOrder(), -1);
    EXPECT_EQ(wait->getPosition(), engine::Vec2(-200, -200));

    // Nothing fires for half a second, and no finger can start a chain meanwhile.
    step(29);
    // 29 frames at 60 a second fall just short of the half second; the two further frames below
    // cross it.
    EXPECT_EQ(g_->ActionCount, 1);
    EXPECT_EQ(wait->getParent(), g_);
    down(3, 3);
    up();
    // The chain already holds the three taken props, so a touch that got through would change this
    // count.
    EXPECT_EQ(g_->vecSelFruits.size(), 3u);
    step(2);
    EXPECT_EQ(wait->getParent(), nullptr);
    EXPECT_GE(g_->ActionCount, 3) << "the three taken props clear as one release";

    for (int i = 0; i < 60 * 20 && !wonDialog(); ++i) step();
    ASSERT_NE(wonDialog(), nullptr);
    EXPECT_EQ(heng->getParent(), nullptr);
    EXPECT_EQ(tongSe->getParent(), nullptr);
    EXPECT_EQ(area->getParent(), nullptr);
    EXPECT_EQ(laterTongSe->getParent(), nullptr) << "the second same-colour prop fires in a later pass";
}

TEST_F(AfterWinTest, WithNoPieceToLandOnTheBudgetIsSpentAndTheDialogOpensAtOnce) {
    win(true, 7);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) clearCell(x, y);

    // False means no pass was started; the budget is still zeroed and the label updated in the
    // same call.
    EXPECT_FALSE(g_->WinHouFengKuang());
    EXPECT_EQ(g_->MoveCount, 0);
    EXPECT_EQ(g_->ActionCount, 0);
    EXPECT_EQ(g_->lbMove->getString(), "0");
    ASSERT_NE(wonDialog(), nullptr);
    // The series passing again while the dialog is up opens no second one.
    g_->RunAllDownActionOver_Jelly();
    EXPECT_EQ(wonDialogs(), 1);
}

TEST_F(AfterWinTest, PlayHeldByAnotherDialogDelaysTheWonDialogUntilItIsReleased) {
    win(true, 0);
    GameScene_Jelly::blPause = true;
    EXPECT_FALSE(g_->WinHouFengKuang());
    // A second call during the hold must not queue a second dialog, which the count at the end
    // confirms.
    g_->WinHouFengKuang();
    step(120);
    EXPECT_EQ(wonDialog(), nullptr);
    g_->on_TouchResume();
    step(20);
    ASSERT_NE(wonDialog(), nullptr);
    EXPECT_EQ(g_->getChildByName("WONWAIT"), nullptr);
    // Held by the won dialog itself: nothing more waits.
    g_->WinHouFengKuang();
    EXPECT_EQ(g_->getChildByName("WONWAIT"), nullptr);
    EXPECT_EQ(wonDialogs(), 1);
}

TEST_F(AfterWinTest, AMonsterSpreadingOnTheWinningTurnLetsThePropsFireOnce) {
    win(true, 0);
    block(0, 0, FT_GuaiWu);
    paint(5, 5, FT_Fruit1, DJ_Heng);
    g_->blGuaiWuDone = false;
    // Cleared here so that the sound count below covers the after-win series alone.
    audio_->clearEvents();

    g_->RunAllDownActionOver_Jelly();
    EXPECT_TRUE(g_->blGuaiWuAte) << "the monster hops while the props wait";
    int waits = 0;
    // Holds the wait sprites seen in the previous frame. A sprite that stays for thirty frames
    // therefore adds one to waits, while a second pause would add another.
    std::vector<engine::Node*> present;
    for (int frame = 0; frame < 60 * 20 && !wonDialog(); ++frame) {
        std::vector<engine::Node*> now;
        for (engine::Node* child : g_->getChildren())
            if (pictureOf(child) == "kongge_jelly.png") now.push_back(child);
        for (engine::Node* n : now) waits += std::find(present.begin(), present.end(), n) == present.end();
        present = now;
        step();
    }
    ASSERT_NE(wonDialog(), nullptr);
    EXPECT_EQ(waits, 1);
    const std::vector<std::string> sounds = audio_->effectsPlayed();
    // One play shows that the line prop fired in a single pass, although the monster's hop also
    // leads back into the series.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "music_heng_jelly.ogg"), 1);
}

// The win is kept the moment it is seen, seconds before the won dialog,
// and the dialog writes the same keys again with the play's final values.
TEST_F(AfterWinTest, TheWinIsStoredWhenItIsSeenAndAgainByTheWonDialog) {
    struct Case {
        // A nextBefore of -1 leaves the next level's key unwritten; the win must then create it
        // with 0, while a stored 2 has to survive. Likewise a best score of 1000000 must not be
        // lowered.
        int bestBefore, nextBefore;
    } cases[] = {{0, -1}, {1000000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bestBefore);
        // The store is dropped before the starting values are written, so nothing from the
        // previous case carries over.
        engine::Store::setShared(nullptr);
        GameStore::setLevelInt(GameKeys::kBestScore, 1, c.bestBefore);
        if (c.nextBefore >= 0) GameStore::setLevelInt(GameKeys::kXingCurrent, 2, c.nextBefore);
        startBoard(9, 9, "1[25#5|1:3]500");
        // The chain is painted in the kind the level's first target asks for, so releasing it
        // counts towards the win.
        const auto kind = static_cast<FruitType_Jelly>(g_->vecMuBiao.at(0)->MuType);
        for (int x : {2, 3, 4}) paint(x, 4, kind);
        drag({{2, 4}, {3, 4}, {4, 4}});
        up();
        for (int frame = 0; frame < 60 * 10 && !g_->blWin; ++frame) step();
        ASSERT_TRUE(g_->blWin);
        ASSERT_GT(g_->MoveCount, 0) << "the bonus is still to come";
        // The -1 fallback makes a key that was never written fail the comparison.
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 1, -1), g_->Score);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 1, -1), g_->StarCount);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kBestScore, 1, -1), std::max(c.bestBefore, g_->Score));
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 2, -1), std::max(c.nextBefore, 0));

        for (int frame = 0; frame < 60 * 60 && !wonDialog(); ++frame) step();
        ASSERT_NE(wonDialog(), nullptr);
        // Score may have grown while the props fired, so these checks compare against the values
        // at the dialog, not those at the win.
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 1, -1), g_->Score);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 1, -1), g_->StarCount);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kBestScore, 1, -1), std::max(c.bestBefore, g_->Score));
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kXingCurrent, 2, -1), std::max(c.nextBefore, 0));
        GameScene_Jelly::blPause = false;
    }
}

}  // namespace

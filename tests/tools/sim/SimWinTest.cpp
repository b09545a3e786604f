// Level 1 played from a fresh store to its won dialog, then on to level 2 through the dialog's button.
#include <gtest/gtest.h>

#include <random>

#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimDump.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimMoves.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

using namespace velmora::sim;

namespace {

using SimWin = QuietSimTest<>;

// The class of the topmost open dialog, empty when none is.
std::string topDialog() {
    Json state;
    addScreenState(state);
    return state["dialogs"].empty() ? "" : state["dialogs"].back()["class"].get<std::string>();
}

TEST_F(SimWin, LevelOneWonFromAFreshStoreLeadsToLevelTwo) {
    SimSession session;
    SimOptions options;
    options.seed = 1;
    std::string error;
    ASSERT_TRUE(session.start(options, 1, error)) << error;
    session.advanceUntilPlay();
    GameScene_Jelly* g = session.game();
    ASSERT_NE(g, nullptr);

    // The tutorial steps first, then random chains until the level is won.
    std::mt19937 rng(7);
    for (std::size_t k = 0; k < g->vecHelpCells.size(); ++k) {
        closeHelpPictures(session);
        DragCells cells;
        for (const engine::Vec2& c : g->vecHelpCells[k])
            cells.emplace_back(static_cast<int>(c.x), static_cast<int>(c.y));
        sendDrag(session, cells, false);
        ASSERT_TRUE(settle(session));
    }
    while (!g->blWin && g->MoveCount > 0) {
        closeHelpPictures(session);
        ASSERT_TRUE(playRandomMove(session, rng, 9).played) << "no chain left on the board";
        ASSERT_TRUE(settle(session, 120)) << "the board did not settle";
    }
    ASSERT_TRUE(g->blWin) << "level 1 not won in its moves; score " << g->Score;
    ASSERT_TRUE(settle(session, 120));

    // The bonus has spent the budget and the won dialog is up.
    EXPECT_EQ(g->MoveCount, 0);
    ASSERT_EQ(topDialog(), "WinLayer_Jelly");
    const int score = g->Score;
    const int stars = g->StarCount;
    EXPECT_GE(stars, 1);
    engine::Store& store = engine::Store::shared();
    EXPECT_EQ(store.getInteger("VelmoraScore001", -1), score);
    EXPECT_EQ(store.getInteger("VelmoraBestScore001", -1), score);
    EXPECT_EQ(store.getInteger("VelmoraXing001Current", -1), stars);
    EXPECT_EQ(store.getInteger("VelmoraXing002Current", -1), 0);

    ASSERT_TRUE(pressDialogButton(session, "btNext", error)) << error;
    session.step(2);
    session.advanceUntilPlay();
    g = session.game();
    ASSERT_NE(g, nullptr);
    Json state = dumpState(*g, options.seed);
    addScreenState(state);
    EXPECT_EQ(state["scene"], "GAMESCENE");
    EXPECT_EQ(state["level"], 2);
    EXPECT_FALSE(state["flags"]["blWin"].get<bool>());
    EXPECT_EQ(state["store"]["VelmoraCurrentLevel"], 2);
    EXPECT_EQ(state["store"]["VelmoraXing002Current"], 0);
    EXPECT_EQ(state["store"]["VelmoraScore001"], score);
}

}  // namespace

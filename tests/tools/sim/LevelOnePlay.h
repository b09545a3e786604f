// Winning level 1 in-process as a player would: its tutorial steps as asked, then random chains.
#pragma once

#include <gtest/gtest.h>

#include <random>

#include "game/GameScene_Jelly.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimMoves.h"
#include "tools/sim/SimSession.h"

// With level 1 running and play released: closes each help picture and
// draws that step's cells, then plays random chains until the level is won
// and its bonus has played out. Fails the test when it cannot.
inline void winLevelOne(velmora::sim::SimSession& session) {
    using namespace velmora::sim;
    GameScene_Jelly* g = session.game();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->CurLevel, 1);
    for (std::size_t k = 0; k < g->vecHelpCells.size(); ++k) {
        closeHelpPictures(session);
        DragCells cells;
        for (const engine::Vec2& c : g->vecHelpCells[k])
            cells.emplace_back(static_cast<int>(c.x), static_cast<int>(c.y));
        sendDrag(session, cells, false);
        ASSERT_TRUE(settle(session));
    }
    std::mt19937 rng(7);
    while (!g->blWin && g->MoveCount > 0) {
        ASSERT_TRUE(playRandomMove(session, rng, 9).played) << "no chain left on the board";
        ASSERT_TRUE(settle(session, 120)) << "the board did not settle";
    }
    ASSERT_TRUE(g->blWin) << "level 1 not won in its moves; score " << g->Score;
    ASSERT_TRUE(settle(session, 120));
    ASSERT_EQ(g->MoveCount, 0) << "the bonus spends the budget";
}

// The tutorial step the level is on: moves made so far, while that is below the number of steps.
#pragma once

#include "game/GameScene_Jelly.h"

namespace board {

// Index of the current tutorial step, or -1 when no step is current (no
// tutorial, all steps played, more budget than the level started with, or
// the level won: the bonus spends the budget and fires chains of any length).
inline int currentHelpStep(const GameScene_Jelly& game) {
    if (game.blWin) return -1;
    const int step = game.MoveTotal - game.MoveCount;
    if (step < 0 || step >= static_cast<int>(game.vecHelpCells.size())) return -1;
    return step;
}

}  // namespace board

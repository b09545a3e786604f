// The tutorial step the level is on: moves made so far, while that is below the number of steps.
#pragma once

#include <string>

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

// The picture file of a tutorial step whose chain is of fruit `kind`: a "%d" in the map's file
// name stands for the kind, so the picture shows the fruit the step links (colours are drawn anew
// at every start). Replaced as text: the name comes from a content file.
inline std::string helpPictureFor(const std::string& file, int kind) {
    const std::size_t at = file.find("%d");
    if (at == std::string::npos) return file;
    return file.substr(0, at) + std::to_string(kind) + file.substr(at + 2);
}

}  // namespace board

// Refill reachability of a board: every playable cell must be fed with new pieces.
#pragma once

#include <string>
#include <vector>

#include "Level.h"

namespace levelgen {

// Cells that can never receive a piece again once emptied, given the permanent cells (walls,
// from-to pieces), the unbreakable fences and the portals. Mirrors the game's refill rules:
// entries in the top row of the window and under top-row gaps, straight falls across missing
// cells, diagonal slides into capped columns, portal jumps. Tall boards are checked per window.
std::vector<Cell> unfedCells(const LevelDesign& level);

// The same while every block stands: ice, link ice, mud, monsters and fixed count-down pieces cap
// their columns as walls do until they break. A board that passes never runs dry behind a row of them.
std::vector<Cell> unfedCellsWhileBlocksStand(const LevelDesign& level);

// The cell codes the game builds something from (1 to 22, 36, 41 to 49).
bool knownCellCode(int code);

// Why the board cannot be played, one line a fault (empty when it can): a cell code the game does
// not know, or a cell never refilled once emptied. The validator and the generator say the same.
std::vector<std::string> playFaults(const LevelDesign& level);

}  // namespace levelgen

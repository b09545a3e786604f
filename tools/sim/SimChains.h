// Every chain the real touch handlers would accept on the board as it stands, found with the game's own
// rules.
#pragma once

#include <vector>

#include "tools/sim/SimDrag.h"

class GameScene_Jelly;

namespace velmora::sim {

// Bounds of one enumeration. Chains through a region of one colour grow
// combinatorially, so the search from each start piece is cut off.
struct ChainLimits {
    int maxLength = 12;         // pieces in one chain
    int maxStepsPerStart = 48;  // chain extensions tried from one start piece
    int maxChains = 2000;       // chains returned in all
    // Neighbours whose kind rules them out are skipped without asking the
    // join rules, by a table of the board; the same chains either way
    // (off only to compare).
    bool followTable = true;
};

// The chains a finger could draw and release as a move right now: start
// pieces by getSelModeFromAll at their centre, each next piece by
// getSelModeFromZhouWei at its centre and TestIsAdd (and the tutorial
// step's cells), rim props recolouring their neighbours as they join, and
// only chains ChainCounts accepts. Start cells go column by column from
// MinCol, rows upward; extensions in the neighbour order of the handlers; a
// chain is listed before its longer continuations. Empty while the handlers
// would not take a touch (play held, the board moving, a chain drawn). The
// chain list is filled and emptied again on the way, so the game is left as
// it was.
std::vector<DragCells> legalChains(GameScene_Jelly& game, const ChainLimits& limits = ChainLimits());
// The same into out, replacing what it held; a list kept from turn to turn
// keeps its storage.
void legalChains(GameScene_Jelly& game, const ChainLimits& limits, std::vector<DragCells>& out);

}  // namespace velmora::sim

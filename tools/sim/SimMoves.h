// Random legal moves for soak runs and the bot: chains found by the game's own rules.
#pragma once

#include <cstdint>
#include <random>

#include "tools/sim/SimDrag.h"

namespace velmora::sim {

class SimSession;

// What one attempt to play a chain did.
struct MoveResult {
    bool played = false;  // a chain was released and the game took it as a move
    DragCells chain;      // the cells of that chain, in link order
};

// Plays one random chain through the real touch handlers. Start cells are
// tried in random order; from each, the finger walks onto random
// neighbours, and the game's join and fence rules decide which ones link.
// A walk that stops short of three pieces (or of the tutorial step's length)
// is released, costs nothing, and the next start is tried. At most maxLength
// pieces are linked. No start is tried once input is held (blPause). The
// board is not waited for.
MoveResult playRandomMove(SimSession& session, std::mt19937& rng, int maxLength);

// Plays one chain of legalChains, chosen uniformly, drawn as a walk is (a
// frame after each event): for a board whose few chains random walks keep
// missing. Not played when there is none or input is held.
MoveResult playListedMove(SimSession& session, std::mt19937& rng);

}  // namespace velmora::sim

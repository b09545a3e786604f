// Consistency checks of a settled board, for tests and soak runs.
#pragma once

#include <string>
#include <vector>

class GameScene_Jelly;

namespace board {

// Every way a settled board breaks its rules, one line each; empty when sound:
// the counters are back at 0, no cell is still waiting for a piece, the grids
// agree with each other and with the board node's children (each piece and
// block on the board sits in exactly one grid slot of its own cell), and no
// empty cell of the window is left that a piece or an entry could still fill.
std::vector<std::string> settledBoardFaults(const GameScene_Jelly& game);

// The faults joined into one text (empty when there are none).
std::string describeFaults(const GameScene_Jelly& game);

}  // namespace board

// How the level bot picks one of the legal chains: the first, a random one, the best scoring or the best for
// the targets.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "tools/sim/SimDrag.h"

class GameScene_Jelly;

namespace velmora::sim {

enum class Policy { First, Random, Greedy, Target };

// "first", "random", "greedy", "target".
const char* policyName(Policy policy);
// False when name is none of those.
bool parsePolicy(const std::string& name, Policy& policy);

// The points the chain's own pieces score when it is released: each piece
// the clear removes (not under a block, not a special piece, no count)
// scores the game's chain-piece points in order. Props the chain fires are
// not foreseen (their reach is only known once the chain is drawn).
int predictedScore(const GameScene_Jelly& game, const DragCells& chain);

// How much the chain does for the targets still open: pieces of a target
// colour it clears, target obstacles it hits (blocks in its cells and
// beside them, floors under them), a count-down piece it lowers, the
// number target it meets, a from-mode piece it brings home, cells below a
// mao piece it empties; in a level with a score target, its score.
int targetValue(const GameScene_Jelly& game, const DragCells& chain);
// The same with the chain's predictedScore already worked out.
int targetValue(const GameScene_Jelly& game, const DragCells& chain, int score);

// The index of the chosen chain (chains not empty): First the first;
// Random uniformly from rng; Greedy the highest predictedScore; Target the
// highest targetValue, ties by predictedScore. Ties left go to the earliest.
std::size_t chooseChain(Policy policy, const GameScene_Jelly& game, const std::vector<DragCells>& chains,
                        std::mt19937& rng);

}  // namespace velmora::sim

// One play of a level by the bot, through the real touch handlers, to its result.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "tools/sim/SimChains.h"
#include "tools/sim/SimPolicy.h"

class GameScene_Jelly;

namespace velmora::sim {

class SimSession;

// Game time of one frame while the bot plays. Every animation of a turn is
// an engine action whose leftover time carries into the next step, so long
// frames reach the same board as frames of 1/60 s; only a timed level's
// clock sees the difference, since the next move waits for the frame in
// which the board settles (docs/sim.md has the measurement).
constexpr double kBotFrameSeconds = 0.05;

struct PlayConfig {
    Policy policy = Policy::Target;
    bool takeVideo = false;  // watch the offered video instead of declining it
    double frameSeconds = kBotFrameSeconds;
    ChainLimits limits;
    int maxTurns = 500;  // more chains than any budget allows: the play is stuck
};

// How a play ended.
enum class PlayEnd { None, Won, Failed, NoMatch, Stuck };
// "", "won", "failed", "no-match", "stuck".
const char* playEndName(PlayEnd end);

// The result of the play in the session, if it has one: the won dialog
// open, the failed dialog open (NoMatch when the board ran out of chains),
// or stuck (the caller saw a board that does not settle or offers no
// chain, or the level has left the screen). None while play goes on.
PlayEnd detectResult(SimSession& session, bool stuck);

// What one play did.
struct PlayRecord {
    int level = 0;
    int play = 0;
    int64_t seed = 0;
    Policy policy = Policy::Target;
    PlayEnd end = PlayEnd::None;
    int stars = 0;
    int left = 0;  // moves or seconds left when the win was first seen, else at the end
    int score = 0;
    int turns = 0;  // chains the bot played
    int reshuffles = 0;
    int propsFired = 0;  // props the played chains fired (their previews at release)
};

// Plays the set-up level in session until it has a result: help pictures
// closed, the gift dialog closed, the video declined (or watched with
// takeVideo), each move the policy's pick of legalChains drawn through the
// touch dispatch and released, then frames of frameSeconds until the board
// settles. The record's level, play and seed are left to the caller.
PlayRecord playToResult(SimSession& session, const PlayConfig& config, std::mt19937& rng);

// Draws the chain through the touch dispatch with no frames in between and
// lifts the finger; returns how many props the chain's preview showed at
// the release.
int drawChain(SimSession& session, const DragCells& chain);

// Readies a fresh session for a play with takeVideo: a video is ready and
// the next failure is one that offers it.
void offerVideoAtFirstFailure();

}  // namespace velmora::sim

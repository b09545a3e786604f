// Soak runs: random legal chains across levels, the board checked after every turn.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/sim/SimDrag.h"
#include "tools/sim/SimOptions.h"

namespace velmora::sim {

class ReplayWriter;
class SimSession;

// What one soak turn found.
struct SoakTurn {
    enum class End {
        Played,  // a chain was played and the board came out sound (or the level ended)
        Over,    // the level had ended or ended before a chain could be played
        Fault,   // something broke: fault says what
    };
    End end = End::Over;
    std::string fault;
    DragCells chain;  // the chain played, when one was
};

// Plays one random chain (at most 12 pieces; on a tutorial step the step's
// own chain) through the real touch handlers, closing open help pictures
// first, and checks the turn: the
// board settles within 30 s of game time, input is taken again (or the
// level is ending), and the settled board keeps its rules (counters at 0,
// grids agreeing with each other and the board's children, nothing left to
// fill, no chain or reach list left over). Every step is told to replay
// (when given) before it runs.
SoakTurn playSoakTurn(SimSession& session, std::mt19937& rng, ReplayWriter* replay);

struct SoakSettings {
    std::vector<int> levels;  // played in order, each for an equal block of the turns
    long long turns = 0;
    int64_t seed = 1;  // the first play's; each play started takes the next
    SimOptions base;   // frame size and assets of every play
};

struct SoakResult {
    long long turns = 0;  // chains played
    int plays = 0;        // plays started
    int levels = 0;       // levels that got a turn
    std::string fault;    // empty when every turn was sound
    // Levels whose plays ended 20 times in a row before a single chain (a
    // board without a move, failed at once): left for the next level.
    std::vector<int> unplayable;
    int level = 0;  // the play in progress at the end (or at the fault)
    int64_t seed = 0;
};

// Runs the turns: each level of the list in turn plays its block of turns,
// a play that ends (won, failed, out of moves) starting afresh with the
// next seed and a move choice seeded by it. Stops at the first fault, or
// short of the turns when the last level is unplayable.
class SoakRun {
public:
    // replay, when given, records the play in progress (and is not owned).
    SoakRun(SoakSettings settings, ReplayWriter* replay);
    ~SoakRun();
    SoakResult run();
    // The session of the last play (null before run).
    SimSession* session() const { return session_.get(); }

private:
    bool startPlay(int level, SoakResult& result);
    SoakSettings settings_;
    ReplayWriter* replay_;
    std::unique_ptr<SimSession> session_;
    std::mt19937 rng_;
    int64_t nextSeed_;
};

}  // namespace velmora::sim

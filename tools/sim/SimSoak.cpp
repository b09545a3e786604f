// Soak runs: random legal chains across levels, the board checked after every turn.
#include "tools/sim/SimSoak.h"

#include "game/BoardInvariants.h"
#include "game/GameScene_Jelly.h"
#include "game/TutorialStep.h"
#include "tools/sim/ReplayWriter.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimMoves.h"
#include "tools/sim/SimReplay.h"
#include "tools/sim/SimResultCheck.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

namespace {

constexpr int kShortestChain = 3;
constexpr int kLongestChain = 12;
constexpr int kWalksPerTurn = 8;
// Plays in a row that end before a single chain: the level cannot be played.
constexpr int kMostEmptyPlays = 20;

std::string cellsText(const DragCells& cells) {
    std::string out;
    for (const auto& [x, y] : cells)
        out += (out.empty() ? "" : " ") + std::to_string(x) + "," + std::to_string(y);
    return out;
}

// Runs a step as the replay will, telling the replay first.
bool runStep(SimSession& session, ReplayStep::Kind kind, ReplayWriter* replay) {
    ReplayStep step;
    step.kind = kind;
    if (replay) replay->step(step);
    bool stuck = false;
    std::string error;
    runReplayStep(session, step, stuck, error);
    return !stuck;
}

// A tutorial step takes only its own chain: the finger follows the picture's cells.
MoveResult playTutorialStep(SimSession& session, int step) {
    MoveResult result;
    const GameScene_Jelly* g = session.game();
    for (const engine::Vec2& cell : g->vecHelpCells[static_cast<std::size_t>(step)])
        result.chain.emplace_back(static_cast<int>(cell.x), static_cast<int>(cell.y));
    sendDrag(session, result.chain, false);
    g = session.game();
    // A timed level counts seconds, not moves: its step ends with the clock, and a chain it
    // took is still clearing (holding ActionCount) when the drag ends.
    result.played = g && (board::currentHelpStep(*g) != step || (!g->blMoveMode && g->ActionCount > 0));
    return result;
}

// Play is held only while a level ends (a banner slides in first): false
// when input is held and the level does not end within the ending's time.
bool heldForEnding(SimSession& session, ReplayWriter* replay) {
    if (!GameScene_Jelly::blPause) return true;
    runStep(session, ReplayStep::Kind::Ending, replay);
    const GameScene_Jelly* g = session.game();
    return g && levelEnded(*g);
}

SoakTurn fault(std::string what, DragCells chain = {}) {
    SoakTurn turn;
    turn.end = SoakTurn::End::Fault;
    turn.fault = std::move(what);
    turn.chain = std::move(chain);
    return turn;
}

}  // namespace

SoakTurn playSoakTurn(SimSession& session, std::mt19937& rng, ReplayWriter* replay) {
    SoakTurn turn;
    const GameScene_Jelly* g = session.game();
    if (!g) return fault("the level's game layer has gone");
    if (levelEnded(*g)) return turn;
    // Input held before the level has ended: its ending is on the way (the
    // reshuffles gave up as play opened, the banner still crossing).
    if (GameScene_Jelly::blPause) {
        if (!heldForEnding(session, replay)) return fault("input is held on a board in play");
        return turn;
    }
    // A player waits for a board still moving (a reshuffle when play opens).
    if (!boardSettled(*g)) {
        if (!runStep(session, ReplayStep::Kind::Settle, replay))
            return fault("the board did not settle within 30 s before the turn");
        if (!heldForEnding(session, replay)) return fault("input is held but the level does not end");
        g = session.game();
        if (!g) return fault("the level's game layer has gone");
        if (levelEnded(*g)) return turn;
    }
    // A tutorial step's help picture covers the board until its button is tapped.
    if (openHelpDialog(*g)) runStep(session, ReplayStep::Kind::Help, replay);

    session.setFingerObserver(replay);
    std::uniform_int_distribution<int> length(kShortestChain, kLongestChain);
    const int helpStep = board::currentHelpStep(*g);
    MoveResult played;
    if (helpStep >= 0) {
        played = playTutorialStep(session, helpStep);
    } else {
        // One random walk from each start can miss the board's only chains; walk again.
        for (int walk = 0; walk < kWalksPerTurn && !played.played && !GameScene_Jelly::blPause; ++walk)
            played = playRandomMove(session, rng, length(rng));
        // A board whose only chains the walks keep missing still has a move.
        if (!played.played && !GameScene_Jelly::blPause) played = playListedMove(session, rng);
    }
    session.setFingerObserver(nullptr);
    // In a timed level the clock runs on while the finger tries chains.
    g = session.game();
    if (!g) return fault("the level's game layer has gone");
    // The budget may run out while the finger looks for a chain.
    if (!played.played && !heldForEnding(session, replay))
        return fault("input is held but the level does not end");
    g = session.game();
    if (!g) return fault("the level's game layer has gone");
    if (!played.played && levelEnded(*g)) return turn;
    if (!played.played && helpStep >= 0)
        return fault("tutorial step " + std::to_string(helpStep) + " did not take its chain " +
                         cellsText(played.chain),
                     played.chain);
    if (!played.played) return fault("no chain could be played on a board in play");
    turn.chain = played.chain;
    const std::string after = " after the chain " + cellsText(played.chain);

    const bool settled = runStep(session, ReplayStep::Kind::Settle, replay);
    g = session.game();
    if (!g) return fault("the level's game layer has gone" + after, played.chain);
    if (g->blWin) {
        // The win is stored and reported as it is seen, before the bonus.
        const std::string wrong = describeResultFaults(session);
        if (!wrong.empty()) return fault(wrong + after, played.chain);
        // A won level spends what is left of its budget on bonus props
        // (about a second a move) before the won dialog: longer than a turn.
        turn.end = SoakTurn::End::Played;
        runStep(session, ReplayStep::Kind::Won, replay);
        g = session.game();
        if (!g || !g->blWonShown)
            return fault("the won level did not open its won dialog" + after, played.chain);
        return turn;
    }
    if (!settled) return fault("the board did not settle within 30 s" + after, played.chain);
    if (!heldForEnding(session, replay))
        return fault("input is held but the level does not end" + after, played.chain);
    turn.end = SoakTurn::End::Played;
    g = session.game();
    if (!g || levelEnded(*g)) return turn;
    const std::string faults = board::describeFaults(*g);
    if (!faults.empty())
        return fault("the settled board breaks its rules" + after + ":\n" + faults, played.chain);
    if (!g->vecSelFruits.empty()) return fault("a chain is still selected" + after, played.chain);
    if (!g->vecDJFruits.empty()) return fault("prop reach is left over" + after, played.chain);
    return turn;
}

SoakRun::SoakRun(SoakSettings settings, ReplayWriter* replay)
    : settings_(std::move(settings)), replay_(replay), nextSeed_(settings_.seed) {}

SoakRun::~SoakRun() = default;

bool SoakRun::startPlay(int level, SoakResult& result) {
    const int64_t seed = nextSeed_++;
    result.level = level;
    result.seed = seed;
    ++result.plays;
    session_.reset();
    session_ = std::make_unique<SimSession>();
    rng_.seed(static_cast<std::mt19937::result_type>(seed));
    if (replay_) replay_->startPlay(level, seed, settings_.base.frameWidth, settings_.base.frameHeight);
    SimOptions options = settings_.base;
    options.level = level;
    options.seed = seed;
    std::string error;
    if (!session_->start(options, level, error)) {
        result.fault = error;
        return false;
    }
    runStep(*session_, ReplayStep::Kind::Play, replay_);
    return true;
}

SoakResult SoakRun::run() {
    SoakResult result;
    const long long count = static_cast<long long>(settings_.levels.size());
    for (long long index = 0; index < count && result.fault.empty(); ++index) {
        // Level index plays turns up to the end of its block.
        const long long blockEnd = settings_.turns * (index + 1) / count;
        if (result.turns >= blockEnd) continue;
        const int level = settings_.levels[static_cast<std::size_t>(index)];
        ++result.levels;
        if (!startPlay(level, result)) break;
        int emptyPlays = 0;
        while (result.turns < blockEnd) {
            SoakTurn turn = playSoakTurn(*session_, rng_, replay_);
            // The result so far, and the result of a play that has just ended.
            if (turn.end != SoakTurn::End::Fault) {
                turn.fault = describeResultFaults(*session_);
                if (!turn.fault.empty()) turn.end = SoakTurn::End::Fault;
            }
            if (turn.end == SoakTurn::End::Fault) {
                result.fault = turn.fault;
                break;
            }
            if (turn.end == SoakTurn::End::Played) {
                ++result.turns;
                emptyPlays = 0;
                continue;
            }
            if (++emptyPlays > kMostEmptyPlays) {
                // Content no player gets a move on: noted, and its turns go to the next level.
                result.unplayable.push_back(level);
                break;
            }
            if (!startPlay(level, result)) break;
        }
    }
    if (replay_ && !result.fault.empty()) replay_->note("stopped: " + result.fault);
    return result;
}

}  // namespace velmora::sim

// velmora-sim: sets a level up headless and prints its whole state as JSON.
#include <cstdio>
#include <iostream>

#include "engine/base/Log.h"
#include "level/LevelRows.h"
#include "platform/sdl/Screenshot.h"
#include "tools/sim/SimBot.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimDump.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimPlay.h"
#include "tools/sim/SimSession.h"
#include "tools/sim/SimSoakCommand.h"
#include "tools/sim/SimState.h"
#include "tools/sim/SimTouch.h"

using namespace velmora::sim;

namespace {

// The index of the last drag step, or -1.
int lastDrag(const SimOptions& options) {
    int last = -1;
    for (std::size_t i = 0; i < options.steps.size(); ++i)
        if (options.steps[i].kind == SimStep::Kind::Drag) last = static_cast<int>(i);
    return last;
}

// Plays the steps from first up to end in order, letting the board settle
// after each drag that lifts its finger. stuck is set when one of them did
// not settle in 30 s; false (error set) when a press finds no button to press.
bool playSteps(SimSession& session, const SimOptions& options, std::size_t first, std::size_t end,
               bool& stuck, std::string& error) {
    const int last = lastDrag(options);
    for (std::size_t i = first; i < end; ++i) {
        const SimStep& step = options.steps[i];
        awaitScene(session);
        switch (step.kind) {
            case SimStep::Kind::Drag: {
                // A level left for another screen takes no more drags.
                if (!session.game()) break;
                const bool isLast = static_cast<int>(i) == last;
                const bool hold = options.hold && isLast;
                // A tutorial step's help picture covers the board until it is closed.
                closeHelpPictures(session);
                sendDrag(session, step.cells, hold);
                if (hold || (options.noSettle && isLast)) break;
                if (!settle(session)) stuck = true;
                break;
            }
            case SimStep::Kind::Press:
                if (!pressDialogButton(session, step.name, error)) return false;
                break;
            case SimStep::Kind::KeyBack:
                releaseBackKey(session);
                break;
            case SimStep::Kind::Background:
                sendBackground(session);
                break;
            case SimStep::Kind::Foreground:
                sendForeground(session);
                break;
            case SimStep::Kind::Tap:
                sendTap(session, step.points[0]);
                break;
            case SimStep::Kind::Swipe:
                sendSwipe(session, step.points[0], step.points[1]);
                break;
            case SimStep::Kind::Advance:
                // Frames of game time: the board settles, turns resolve, dialogs come and go.
                session.step(static_cast<int>(step.seconds * 60.0 + 0.5));
                break;
        }
    }
    return true;
}

// Plays the first legal chain (or the one the policy given picks) until the
// level has a result; its summary for the dump.
Json autoplayToResult(SimSession& session, const BotOptions& bot) {
    PlayConfig config;
    config.policy = bot.policyGiven ? bot.policy : Policy::First;
    config.takeVideo = bot.takeVideo;
    config.frameSeconds = bot.frameSeconds;
    if (bot.takeVideo) offerVideoAtFirstFailure();
    std::mt19937 rng(static_cast<unsigned>(session.seed()));
    const PlayRecord r = playToResult(session, config, rng);
    return Json{
        {"result", playEndName(r.end)}, {"turns", r.turns}, {"left", r.left}, {"propsFired", r.propsFired}};
}

// Sets one level up and prints its state; false (reported) when it fails.
bool runLevel(const SimOptions& options, int level, bool oneLine) {
    SimSession session;
    std::string error;
    if (!session.start(options, level, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return false;
    }
    // A launch has no level yet, so no intro to wait for.
    if (options.advance && !options.launch) session.advanceUntilPlay();
    bool stuck = false;
    // Steps written after --autoplay play on the result it reached.
    const std::size_t before = options.bot.autoplay ? options.bot.autoplayAfter : options.steps.size();
    if (!playSteps(session, options, 0, before, stuck, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return false;
    }
    Json autoplay;
    if (options.bot.autoplay) autoplay = autoplayToResult(session, options.bot);
    if (!playSteps(session, options, before, options.steps.size(), stuck, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return false;
    }
    if (!options.screenshotPath.empty() && !velmora::desktop::saveScreenshot(options.screenshotPath, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return false;
    }
    if (!options.dump && !options.all) return true;
    // One line per level stays short: the node list is for a single run.
    Json state = runState(session, options.seed, stuck, !oneLine);
    if (options.bot.autoplay) state["autoplay"] = autoplay;
    std::cout << (oneLine ? state.dump() : state.dump(2)) << '\n';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SimParse parsed = parseSimOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "velmora-sim: %s\n", parsed.error.c_str());
        return 2;
    }
    SimOptions& o = parsed.options;
    if (o.debug) engine::setDebugLogEnabled(true);
    if (o.help) {
        std::fputs(simUsage().c_str(), stdout);
        return 0;
    }
    std::string error;
    if (!loadSimBridgeAnswers(o, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return 1;
    }
    if (o.soak.turns > 0) return runSoakCommand(o);
    if (!o.soak.replayPath.empty()) return runReplayCommand(o);
    if (o.bot.playing()) return runPlays(o);
    if (!o.all) return runLevel(o, o.launch ? 0 : o.level, false) ? 0 : 1;

    int failed = 0;
    for (int level = 1; level <= 483; ++level) {
        if (levelRowIndex(level) < 0) continue;
        if (!runLevel(o, level, true)) ++failed;
    }
    if (failed) std::fprintf(stderr, "velmora-sim: %d levels failed\n", failed);
    return failed ? 1 : 0;
}

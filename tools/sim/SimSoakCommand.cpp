// velmora-sim --soak and --replay: the commands behind the options.
#include "tools/sim/SimSoakCommand.h"

#include <cstdio>
#include <deque>
#include <iostream>
#include <string>

#include "engine/base/Log.h"
#include "platform/sdl/Screenshot.h"
#include "tools/sim/LevelList.h"
#include "tools/sim/ReplayWriter.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimReplay.h"
#include "tools/sim/SimSession.h"
#include "tools/sim/SimSoak.h"
#include "tools/sim/SimState.h"

namespace velmora::sim {

namespace {

// The game's log lines of the last moments, shown when something breaks.
constexpr std::size_t kLogLinesKept = 30;

// The screenshot asked for and, when dump, the state: of the session's final state.
bool finish(const SimOptions& options, const SimSession& session, int64_t seed, bool stuck, bool dump) {
    std::string error;
    // Without a path no screenshot is tried. With one it is saved before the state is printed, so
    // a failed save returns false and leaves stdout empty.
    if (!options.screenshotPath.empty() && !velmora::desktop::saveScreenshot(options.screenshotPath, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return false;
    }
    if (dump) std::cout << runState(session, seed, stuck, true).dump(2) << '\n';
    return true;
}

}  // namespace

int runSoakCommand(const SimOptions& options) {
    SoakSettings settings;
    settings.levels = options.soak.levels.empty() ? allLevels() : options.soak.levels;
    settings.turns = options.soak.turns;
    settings.seed = options.seed;
    settings.base = options;

    const std::string path = options.soak.out.empty() ? kDefaultReplayFile : options.soak.out;
    ReplayWriter replay;
    std::string error;
    if (!replay.open(path, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return 1;
    }
    // Debug lines too: they only reach stderr in the report of a fault, where they help most.
    std::deque<std::string> recent;
    const bool debugBefore = engine::isDebugLogEnabled();
    engine::setDebugLogEnabled(true);
    engine::setLogSink([&recent](const std::string& line) {
        recent.push_back(line);
        if (recent.size() > kLogLinesKept) recent.pop_front();
    });
    SoakRun soak(settings, &replay);
    const SoakResult result = soak.run();
    engine::setLogSink(nullptr);
    engine::setDebugLogEnabled(debugBefore);

    if (!result.fault.empty()) {
        std::fprintf(stderr, "velmora-sim: soak stopped after %lld turns, on level %d seed %lld: %s\n",
                     result.turns, result.level, static_cast<long long>(result.seed), result.fault.c_str());
        if (!recent.empty()) std::fputs("velmora-sim: the game's last log lines:\n", stderr);
        for (const std::string& line : recent) std::fprintf(stderr, "  %s\n", line.c_str());
        std::fprintf(stderr, "velmora-sim: replay written to %s (velmora-sim --replay %s)\n", path.c_str(),
                     path.c_str());
        return 1;
    }
    std::string unplayable;
    for (int level : result.unplayable) unplayable += " " + std::to_string(level);
    if (!unplayable.empty())
        std::fprintf(stderr, "velmora-sim: plays ended before a single chain, 20 in a row, on level(s)%s\n",
                     unplayable.c_str());
    if (result.turns < settings.turns) {
        std::fprintf(stderr, "velmora-sim: soak stopped after %lld of %lld turns: no level left to play\n",
                     result.turns, settings.turns);
        return 1;
    }
    // A clean run needs no replay unless one was asked for.
    if (options.soak.out.empty()) std::remove(path.c_str());
    // With --dump, stdout holds only the JSON.
    std::FILE* summary = options.dump ? stderr : stdout;
    std::fprintf(summary, "soak: %lld turns, %d levels, %d plays started, no faults%s%s\n", result.turns,
                 result.levels, result.plays, unplayable.empty() ? "" : "; unplayable:", unplayable.c_str());
    if (soak.session() && !finish(options, *soak.session(), result.seed, false, options.dump)) return 1;
    return 0;
}

int runReplayCommand(const SimOptions& options) {
    Replay replay;
    std::string error;
    if (!readReplay(options.soak.replayPath, replay, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return 1;
    }
    SimSession session;
    bool stuck = false;
    // A stuck turn is not an error here: stuck only goes into the printed state and leaves the
    // exit code alone.
    if (!playReplay(session, replay, options, stuck, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return 1;
    }
    // Seconds become frames at 60 a second, and adding 0.5 before the cut rounds to the nearest:
    // 0.33 s is 19.8, then 20.3, so 20 frames.
    session.step(static_cast<int>(options.advanceSeconds * 60.0 + 0.5));
    // A replay is played to see where it leads: the state is always printed.
    return finish(options, session, replay.seed, stuck, true) ? 0 : 1;
}

}  // namespace velmora::sim

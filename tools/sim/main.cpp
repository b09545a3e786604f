// velmora-sim: sets a level up headless and prints its whole state as JSON.
#include <cstdio>
#include <iostream>

#include "engine/base/Log.h"
#include "level/LevelRows.h"
#include "platform/sdl/Screenshot.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimDump.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

using namespace velmora::sim;

namespace {

// Plays the drags in order, letting the board settle after each one that
// lifts its finger; false when one of them did not settle in 30 s.
bool playDrags(SimSession& session, const SimOptions& options) {
    bool settled = true;
    for (std::size_t i = 0; i < options.drags.size() && session.game(); ++i) {
        const bool last = i + 1 == options.drags.size();
        const bool hold = options.hold && last;
        // A tutorial step's help picture covers the board until it is closed.
        closeHelpPictures(session);
        sendDrag(session, options.drags[i], hold);
        if (hold || (options.noSettle && last)) continue;
        if (!settle(session)) settled = false;
    }
    return settled;
}

// Sets one level up and prints its state; false (reported) when it fails.
bool runLevel(const SimOptions& options, int level, bool oneLine) {
    SimSession session;
    std::string error;
    if (!session.start(options, level, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return false;
    }
    if (options.advance) session.advanceUntilPlay();
    const bool stuck = !playDrags(session, options);
    // Frames of game time after the set-up and any drags: the board settles, turns resolve.
    session.step(static_cast<int>(options.advanceSeconds * 60.0 + 0.5));
    if (!options.screenshotPath.empty() && !velmora::desktop::saveScreenshot(options.screenshotPath, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        return false;
    }
    if (!options.dump && !options.all) return true;
    Json state = dumpState(*session.game(), options.seed);
    state["events"] = session.events().events();
    state["stuck"] = stuck;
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
    const SimOptions& o = parsed.options;
    if (o.help) {
        std::fputs(simUsage().c_str(), stdout);
        return 0;
    }
    if (!o.all) return runLevel(o, o.level, false) ? 0 : 1;

    int failed = 0;
    for (int level = 1; level <= 483; ++level) {
        if (levelRowIndex(level) < 0) continue;
        if (!runLevel(o, level, true)) ++failed;
    }
    if (failed) std::fprintf(stderr, "velmora-sim: %d levels failed\n", failed);
    return failed ? 1 : 0;
}

// Command line of velmora-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "tools/sim/SimBotOptions.h"
#include "tools/sim/SimBridge.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimSoakOptions.h"

namespace velmora::sim {

// One step of a run, played in the order given on the command line.
struct SimStep {
    enum class Kind { Drag, Press, KeyBack, Background, Foreground, Tap, Swipe, Advance };
    Kind kind = Kind::Drag;
    DragCells cells;                   // Drag: the chain
    std::string name;                  // Press: the button's node name
    std::vector<engine::Vec2> points;  // Tap: the point; Swipe: from and to (design units)
    double seconds = 0;                // Advance: game time to run
    SimStep() = default;
    SimStep(Kind k, DragCells c, std::string n, std::vector<engine::Vec2> p = {})
        : kind(k), cells(std::move(c)), name(std::move(n)), points(std::move(p)) {}
    bool operator==(const SimStep& o) const {
        return kind == o.kind && cells == o.cells && name == o.name && points == o.points &&
               seconds == o.seconds;
    }
};

struct SimOptions {
    int level = 0;          // absolute level number to set up
    bool launch = false;    // start as the application does, from the loading screen
    int64_t seed = 1;       // wall-clock milliseconds at set-up (seeds srand48)
    std::string storePath;  // empty: a store in memory, forgotten at exit
    // The process kills itself (SIGKILL) this much game time after the
    // frame in which the win was first seen; negative: never.
    double killAfterWinSeconds = -1;
    int frameWidth = 480;  // the emulated phone frame, in pixels
    int frameHeight = 800;
    std::string assetRoot;       // empty: the build's generated assets
    bool dump = false;           // print the state as one JSON object
    bool advance = true;         // run until the target intro has closed
    double advanceSeconds = 0;   // all the game time --advance runs, in order with the steps
    bool all = false;            // developer check: every level with a row, one JSON line each
    bool folderListings = true;  // FileUtils answers from folder listings (off: to measure)
    bool debug = false;          // --debug: the game's debug log level on
    bool recordEvents = true;    // sounds and bridge calls are logged for the dump (the bot's plays: no)
    // The file look-ups of the last session are kept when it used the same
    // asset root, paths and listings (the bot's plays, one after another on
    // unchanged assets); off: every session looks its files up anew.
    bool keepFileLookups = false;
    // Something may draw the scene (a screenshot); off for the bot's plays,
    // which draw nothing: particles then skip their motion (not their lives).
    bool drawn = true;
    bool help = false;
    std::vector<SimStep> steps;  // drags, presses, keys and lifecycle calls, in order
    bool hold = false;           // the last drag keeps its finger down
    bool noSettle = false;       // the last drag is lifted but not waited for

    // Whether a step of this kind is given.
    bool has(SimStep::Kind kind) const;
    std::string screenshotPath;     // a PNG of the final state (empty: none)
    std::string bridge = "none";    // the Java side: "none" or "simulated"
    std::string bridgeAnswersPath;  // --bridge-answers FILE (empty: none)
    // The file's lines, once loadSimBridgeAnswers has read it.
    std::optional<BridgeAnswersFile> bridgeAnswers;
    BotOptions bot;    // --autoplay, --play and theirs
    SoakOptions soak;  // --soak, --levels, --out, --replay
};

// Reads options.bridgeAnswersPath, when given, into options.bridgeAnswers.
// False with error set ("FILE:LINE: bad line ...") when it cannot.
bool loadSimBridgeAnswers(SimOptions& options, std::string& error);

struct SimParse {
    bool ok = false;
    std::string error;  // one line when !ok
    SimOptions options;
};

// Seconds of game time: a plain decimal number from 0 to 3600, bounded so a
// typo cannot run for hours.
bool parseSimSeconds(const std::string& text, double& out);
// A whole decimal number from min to max, nothing after it; false otherwise.
bool parseLong(const std::string& text, long long min, long long max, long long& out);
// "WIDTHxHEIGHT" in pixels, 1 to 8192 each; false otherwise.
bool parseSize(const std::string& text, int& w, int& h);

// Parses argv[1..].
SimParse parseSimOptions(const std::vector<std::string>& args);

// The text of --help.
std::string simUsage();

}  // namespace velmora::sim

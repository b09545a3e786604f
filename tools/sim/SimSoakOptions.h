// The soak and replay options of velmora-sim.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::sim {

struct SimOptions;

struct SoakOptions {
    long long turns = 0;      // --soak TURNS (0: no soak)
    std::vector<int> levels;  // --levels LEVELS (empty: every level)
    std::string out;          // --out FILE: where the replay goes (empty: the default name)
    std::string replayPath;   // --replay FILE
};

// The replay file a soak writes without --out.
constexpr const char* kDefaultReplayFile = "velmora-soak.replay";

// Takes args[i] when it is --soak, --levels, --out or --replay, with its
// value (i moves on to it): 1 when taken, 0 when args[i] is none of them,
// -1 when its value is missing or bad (error set).
int parseSoakArg(const std::vector<std::string>& args, std::size_t& i, SoakOptions& soak, std::string& error);

// Whether the soak or replay options go with the rest; false with error
// set when not. Called once every option has been read.
bool checkSoakOptions(const SimOptions& options, std::string& error);

// Whether options ask for a soak or a replay.
bool soakOrReplay(const SimOptions& options);

}  // namespace velmora::sim

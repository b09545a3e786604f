// velmora-sim --soak and --replay: the commands behind the options.
#pragma once

namespace velmora::sim {

struct SimOptions;

// Plays options.soak.turns random turns across the levels and prints what
// was played (exit code 0), or stops at the first fault, prints it and
// leaves the replay of the play it broke (exit code 1).
int runSoakCommand(const SimOptions& options);

// Plays a replay file back and prints the state (exit code 0; 1 when the
// file cannot be read or played).
int runReplayCommand(const SimOptions& options);

}  // namespace velmora::sim

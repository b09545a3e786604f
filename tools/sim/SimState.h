// The whole printed state of a run: the board's dump, the screen, the events and whether a turn stuck.
#pragma once

#include "tools/sim/SimDump.h"

namespace velmora::sim {

class SimSession;

// The state as --dump prints it: dumpState of the running level (only
// level, seed and store when it has left for another screen), dialogs and
// scene, nodes unless withNodes is false, events and stuck.
Json runState(const SimSession& session, int64_t seed, bool stuck, bool withNodes);

}  // namespace velmora::sim

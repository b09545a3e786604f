// The dump's `nodes`: every node of the running scene in tree order, with where it sits on the screen.
#pragma once

#include "tools/sim/SimDump.h"

namespace velmora::sim {

// Every node below the running scene (dialogs included, since they are its
// descendants), depth first in child order: {depth, name, tag, picture,
// text, visible, box: [x, y, width, height]} with the box in design units.
// An empty array when no scene runs.
Json dumpNodes();

}  // namespace velmora::sim

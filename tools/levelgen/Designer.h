// Turns one plan line into a complete level: rows of both tables, board, fences, map objects.
#pragma once

#include <string>

#include "Level.h"
#include "Plan.h"

namespace levelgen {

// Designs the level of `entry`; deterministic (the seed is the level number).
// Returns false with a message when the plan cannot be met (unknown shape, no room, bad given row).
bool designLevel(const Plan& plan, const PlanEntry& entry, LevelDesign* out, std::string* error);

}  // namespace levelgen

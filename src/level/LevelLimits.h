// Limits the game puts on level content, shared with the level validator.
#pragma once

namespace level_limits {

// Most entries a number-paddle target may ask for; each is a widget of its
// own, and a larger amount is cut down to this with a log line.
constexpr int kMaxNumberEntries = 20;

}  // namespace level_limits

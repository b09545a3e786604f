// The bot's plot: win rate and stars per level against the designed difficulty, chapter bounds marked.
#pragma once

#include <string>
#include <vector>

namespace velmora::sim {

struct LevelSummary;

// Writes the plot as a PNG: one column per level in order, 0 at the bottom
// and 1 at the top; blue bars the win rate, an orange line the mean stars
// over 3, a black line the designed difficulty d, red dashed lines where a
// chapter begins, light lines at quarters. False with error set when it
// cannot be written.
bool writeReport(const std::string& path, const std::vector<LevelSummary>& levels, std::string& error);

}  // namespace velmora::sim

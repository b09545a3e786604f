// Lists of levels on the command line: "1-350", "35,97", "1-10,35".
#pragma once

#include <string>
#include <vector>

namespace velmora::sim {

// Parses comma-separated items, each a level N or a range A-B (A <= B).
// A range takes the levels from A to B that have a row (both ends must
// have one); a single level must have one. Levels keep the order given.
// False with error set for an empty list or item, a word that is not a
// number, a range that runs backwards, a level without a row, or a level
// listed twice.
bool parseLevelList(const std::string& text, std::vector<int>& levels, std::string& error);

// Every level that has a row, in order.
std::vector<int> allLevels();

}  // namespace velmora::sim

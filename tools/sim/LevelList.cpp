// Lists of levels on the command line: "1-350", "35,97", "1-10,35".
#include "tools/sim/LevelList.h"

#include <algorithm>
#include <set>

#include "level/LevelRows.h"
#include "tools/sim/SimOptions.h"

namespace velmora::sim {

namespace {

// The highest level number a row can have.
constexpr int kLastLevel = 483;

// Digits only: no sign, no space.
bool parseNumber(const std::string& text, int& out) {
    long long v = 0;
    // The digit check runs before parseLong, so "-5", "+5" and " 5" are refused whatever parseLong
    // would make of them. The limit of one million keeps v well inside an int, which makes the
    // cast below lossless.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        !parseLong(text, 0, 1000000, v))
        return false;
    out = static_cast<int>(v);
    return true;
}

// Zero gets through parseNumber, so it is turned away here before the row lookup. Both the ends of
// a range and the numbers between them are tested with this.
bool hasRow(int level) {
    return level >= 1 && levelRowIndex(level) >= 0;
}

}  // namespace

std::vector<int> allLevels() {
    std::vector<int> out;
    for (int level = 1; level <= kLastLevel; ++level)
        if (hasRow(level)) out.push_back(level);
    return out;
}

// Items are handled from left to right and the first bad one ends the parse. By then levels may
// already hold the levels of earlier items, so its content counts only when the result is true.
bool parseLevelList(const std::string& text, std::vector<int>& levels, std::string& error) {
    levels.clear();
    const std::string wanted = "levels like 1-350, 35,97 or 1-10,35";
    if (text.empty()) {
        error = "wants " + wanted + ", not an empty list";
        return false;
    }
    // One set serves the whole text, so a repeat is caught across items as well: "1-10,5" fails at
    // the 5.
    std::set<int> seen;
    auto add = [&](int level) {
        if (!seen.insert(level).second) {
            error = "level " + std::to_string(level) + " is listed twice in '" + text + "'";
            return false;
        }
        levels.push_back(level);
        return true;
    };
    std::size_t start = 0;
    for (;;) {
        // Without another comma find returns npos, which min turns into the text's length.
        // "1-10,35" gives the item from 0 to 4, then the one from 5 to 7, and 7 being the length
        // ends the loop. A trailing comma, as in "35,", leads to one more, empty item, which is
        // refused.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        if (item.empty()) {
            error = "wants " + wanted + ", not '" + text + "' (an empty item)";
            return false;
        }
        const std::size_t dash = item.find('-');
        int first = 0, last = 0;
        // A single number is parsed into both ends and then treated as a range of one level. The
        // split is at the first dash, so "1-2-3" fails on "2-3" and "5-" fails on its empty second
        // half.
        const bool numbers = dash == std::string::npos ? parseNumber(item, first) && parseNumber(item, last)
                                                       : parseNumber(item.substr(0, dash), first) &&
                                                             parseNumber(item.substr(dash + 1), last);
        if (!numbers) {
            error = "wants " + wanted + ", not '" + item + "'";
            return false;
        }
        if (first > last) {
            error = "the range '" + item + "' runs backwards";
            return false;
        }
        // Checking the ends first also bounds the loop below, since a huge number has no row.
        // Numbers without a row inside the range are skipped silently: by the spans named in the
        // message, 351-452 gives 351, 352, 451 and 452.
        for (int end : {first, last})
            if (!hasRow(end)) {
                error = "level " + std::to_string(end) + " does not exist (1-352, 451-483)";
                return false;
            }
        for (int level = first; level <= last; ++level)
            if (hasRow(level) && !add(level)) return false;
        if (comma == text.size()) break;
        start = comma + 1;
    }
    return true;
}

}  // namespace velmora::sim

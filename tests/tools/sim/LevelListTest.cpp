// The level lists of the command line: ranges, single levels, and every way a list can be wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/LevelList.h"

using velmora::sim::allLevels;
using velmora::sim::parseLevelList;

namespace {

// Both ends are included, and a first number above the last gives an empty list.
std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int n = first; n <= last; ++n) out.push_back(n);
    return out;
}

TEST(LevelListTest, RangesAndSingleLevelsKeepTheOrderGiven) {
    struct Case {
        std::string text;
        std::vector<int> levels;
    };
    std::vector<int> tenAndMore = range(1, 10);
    tenAndMore.push_back(35);
    std::vector<int> across = range(350, 352);
    // No level from 353 to 450 is expected: the text 350-453 must yield only 350, 351, 352, 451,
    // 452 and 453.
    for (int n : range(451, 453)) across.push_back(n);
    const std::vector<Case> cases = {
        {"35", {35}},
        {"35,97", {35, 97}},
        {"97,35", {97, 35}},
        {"1-10,35", tenAndMore},
        {"1-350", range(1, 350)},
        {"7-7", {7}},
        {"350-453", across},
        {"483", {483}},
    };
    for (const Case& c : cases) {
        std::vector<int> levels;
        std::string error;
        // A failed parse prints its message here, and the comparison below then shows what the
        // list held.
        EXPECT_TRUE(parseLevelList(c.text, levels, error)) << c.text << ": " << error;
        EXPECT_EQ(levels, c.levels) << c.text;
    }
}

TEST(LevelListTest, EachWrongListIsRefusedWithItsReason) {
    struct Case {
        std::string text;
        std::string reason;  // a piece of the message
    };
    // A range may span the gap in the numbering when both its ends exist, but 1-400 ends inside
    // the gap and is refused. The last case is too large for a 32-bit int and must be quoted back
    // like other unreadable text.
    const std::vector<Case> cases = {
        {"", "empty list"},
        {"1,,2", "empty item"},
        {"5,", "empty item"},
        {",5", "empty item"},
        {"abc", "'abc'"},
        {"1-", "'1-'"},
        {"-5", "'-5'"},
        {"1-2-3", "'1-2-3'"},
        {"+5", "'+5'"},
        {"5 ", "'5 '"},
        {"10-1", "runs backwards"},
        {"0", "level 0 does not exist"},
        {"400", "level 400"},
        {"1-400", "level 400"},
        {"484", "level 484"},
        {"1-10,5", "level 5 is listed twice"},
        {"99999999999", "'99999999999'"},
    };
    for (const Case& c : cases) {
        // Only the result and the message are checked, so what a refused call does to a list that
        // already has an entry is left open.
        std::vector<int> levels = {1};
        std::string error;
        EXPECT_FALSE(parseLevelList(c.text, levels, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

TEST(LevelListTest, AllLevelsAreTheLevelsWithARow) {
    // Levels 1 to 352 and 451 to 483 make 385 in all, and the comparison also demands ascending
    // order.
    std::vector<int> expected = range(1, 352);
    for (int n : range(451, 483)) expected.push_back(n);
    EXPECT_EQ(allLevels(), expected);
}

}  // namespace

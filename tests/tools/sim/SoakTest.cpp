// Random legal moves on levels of every mechanic, with the board checked after every turn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/tools/sim/QuietSimTest.h"
#include "tools/sim/SimSoak.h"

using namespace velmora::sim;

namespace {

// Turns played on each level: 200 by default (25 levels, 5,000 turns in
// all); VELMORA_SOAK_MOVES sets another count for a longer run.
int turnsPerLevel() {
    const char* text = std::getenv("VELMORA_SOAK_MOVES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

using SoakTest = QuietSimTest<::testing::TestWithParam<int>>;

TEST_P(SoakTest, EveryTurnLeavesASoundBoardAndTakesInputAgain) {
    SoakSettings settings;
    settings.levels = {GetParam()};
    settings.turns = turnsPerLevel();
    settings.seed = GetParam() * 7919;
    SoakRun soak(settings, nullptr);
    const SoakResult result = soak.run();
    EXPECT_TRUE(result.fault.empty()) << "level " << result.level << " seed " << result.seed << " after "
                                      << result.turns << " turns: " << result.fault;
    EXPECT_EQ(result.turns, settings.turns);
    RecordProperty("plays", result.plays);
}

// Colours, ice, time, land, fences of 1, 2 and unbreakable layers, mud,
// score, mao pieces, count-down pieces standing and moving, portals,
// monsters, conveyor paths, hidden pictures, number targets, tall boards,
// link ice and from-mode pieces, early and late in the chapters.
INSTANTIATE_TEST_SUITE_P(Levels, SoakTest,
                         ::testing::Values(5, 6, 8, 10, 13, 16, 24, 35, 45, 50, 56, 70, 77, 97, 102, 140, 146,
                                           150, 160, 200, 213, 215, 225, 304, 342));

}  // namespace

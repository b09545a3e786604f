// Every tutorial level played step by step in the simulator: each step's chain commits, the next step shows.
#include <gtest/gtest.h>

#include "game/GameScene_Jelly.h"
#include "game/TutorialStep.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

using namespace velmora::sim;

namespace {

// One run of the test: the level to play and the seed that starts its session.
struct Play {
    int level;
    int64_t seed;
};

class SimTutorial : public QuietSimTest<::testing::TestWithParam<Play>> {};

// The picture step k shows: its file with the fruit of the step's chain, which every fruit on its
// cells has (a chain may start on a from-mode piece).
std::string expectedPicture(const GameScene_Jelly& g, int k) {
    // 0 stands for no fruit found yet. The first ordinary piece sets it and the later ones must
    // match it.
    int fruit = 0;
    for (const engine::Vec2& c : g.vecHelpCells[static_cast<size_t>(k)]) {
        const JellyMode* p = g.ModeMap[static_cast<int>(c.x)][static_cast<int>(c.y)];
        // This text and the one below stand in for a file name, so the caller's comparison fails
        // and prints the reason.
        if (!p) return "no piece on a step cell";
        if (p->GetType() == FT_FromMode) continue;
        if (fruit != 0 && p->GetType() != fruit) return "the step's cells differ in fruit";
        fruit = p->GetType();
    }
    return board::helpPictureFor(g.vecHelpFiles[static_cast<size_t>(k)], fruit);
}

TEST_P(SimTutorial, EveryStepsChainCommitsAndTheNextStepShows) {
    const Play play = GetParam();
    SimSession session;
    SimOptions options;
    options.seed = play.seed;
    std::string error;
    ASSERT_TRUE(session.start(options, play.level, error)) << error;
    session.advanceUntilPlay();
    GameScene_Jelly* g = session.game();
    ASSERT_NE(g, nullptr);
    // Read once before play: a played step's cells are emptied, but its place in the list stays.
    const int steps = static_cast<int>(g->vecHelpCells.size());
    ASSERT_GE(steps, 1) << "a tutorial level";
    ASSERT_EQ(g->vecHelpFiles.size(), g->vecHelpCells.size());

    for (int k = 0; k < steps; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        Json before;
        addTutorialState(before, *g);
        ASSERT_EQ(before["helpStep"], k);
        EXPECT_EQ(before["helpDialog"], expectedPicture(*g, k));
        EXPECT_NE(g->vecHelpFiles[k].find("%d"), std::string::npos)
            << "the picture follows the chain's fruit";
        // Exactly one picture may be open for a step; it is closed before the chain is dragged.
        ASSERT_EQ(closeHelpPictures(session), 1);

        // The cells are copied out first, because playing the step spends the scene's own list.
        DragCells cells;
        for (const engine::Vec2& c : g->vecHelpCells[k])
            cells.emplace_back(static_cast<int>(c.x), static_cast<int>(c.y));
        sendDrag(session, cells, false);
        ASSERT_TRUE(settle(session));
        // The scene is fetched again after the session has run on, so the checks do not rest on
        // the earlier pointer.
        g = session.game();
        ASSERT_NE(g, nullptr);
        // Each step costs one move, so after step 0 the difference is 1. A chain not taken ends
        // the test here, since the later steps build on it.
        ASSERT_EQ(g->MoveTotal - g->MoveCount, k + 1) << "the step's chain was not taken as a move";

        Json after;
        addTutorialState(after, *g);
        const bool last = k + 1 == steps;
        EXPECT_EQ(after["helpStep"], last ? -1 : k + 1);
        // The next picture is worked out from the settled board, whose pieces may have fallen
        // since the last step. After the last step the dump holds null. Both branches are wrapped
        // in Json to give them one type.
        EXPECT_EQ(after["helpDialog"], last ? Json(nullptr) : Json(expectedPicture(*g, k + 1)));
    }
    // Normal play: no tutorial mask stays behind.
    EXPECT_TRUE(g->vecZheYan.empty());
    EXPECT_EQ(board::currentHelpStep(*g), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SimTutorial, ::testing::ValuesIn([] {
        std::vector<Play> plays;
        // 18 levels with two seeds each make 36 plays.
        for (int level : {1, 2, 3, 4, 6, 8, 10, 11, 15, 35, 45, 50, 56, 70, 97, 140, 200, 215})
            for (int64_t seed : {1, 4242}) plays.push_back({level, seed});
        return plays;
    }()),
    [](const ::testing::TestParamInfo<Play>& info) {
        // Test names must be unique and made of letters, digits and underscores, as in
        // level1_seed4242.
        return "level" + std::to_string(info.param.level) + "_seed" + std::to_string(info.param.seed);
    });

}  // namespace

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

struct Play {
    int level;
    int64_t seed;
};

class SimTutorial : public QuietSimTest<::testing::TestWithParam<Play>> {};

// Runs the session inside the test process, so the scene's own fields supply the cells to drag and
// the expected pictures.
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
    const int steps = static_cast<int>(g->vecHelpCells.size());
    ASSERT_GE(steps, 1) << "a tutorial level";
    // Files and cells are indexed by the same step number below, so their lengths must agree.
    ASSERT_EQ(g->vecHelpFiles.size(), g->vecHelpCells.size());

    for (int k = 0; k < steps; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        Json before;
        addTutorialState(before, *g);
        ASSERT_EQ(before["helpStep"], k);
        EXPECT_EQ(before["helpDialog"], g->vecHelpFiles[k]);
        // Exactly one help picture must be open, and it is closed before the drag is sent.
        ASSERT_EQ(closeHelpPictures(session), 1);

        DragCells cells;
        for (const engine::Vec2& c : g->vecHelpCells[k])
            cells.emplace_back(static_cast<int>(c.x), static_cast<int>(c.y));
        sendDrag(session, cells, false);
        ASSERT_TRUE(settle(session));
        // Time has passed in the session, so the scene is fetched again instead of trusting the
        // old pointer.
        g = session.game();
        ASSERT_NE(g, nullptr);
        // The difference grows by one per step: 1 after step 0, 2 after step 1. A rejected chain
        // would leave it at k.
        ASSERT_EQ(g->MoveTotal - g->MoveCount, k + 1) << "the step's chain was not taken as a move";

        Json after;
        addTutorialState(after, *g);
        const bool last = k + 1 == steps;
        // With three steps the values are 1, 2 and then -1, which means no step is left.
        EXPECT_EQ(after["helpStep"], last ? -1 : k + 1);
        // The last step must not read vecHelpFiles[k + 1], which would lie past the end.
        EXPECT_EQ(after["helpDialog"], last ? Json(nullptr) : Json(g->vecHelpFiles[k + 1]));
    }
    // Normal play: no tutorial mask stays behind.
    EXPECT_TRUE(g->vecZheYan.empty());
    EXPECT_EQ(board::currentHelpStep(*g), -1);
}

INSTANTIATE_TEST_SUITE_P(Levels, SimTutorial,
                         ::testing::Values(Play{1, 1}, Play{2, 1}, Play{3, 1}, Play{4, 1}, Play{11, 1},
                                           Play{15, 1}, Play{1, 4242}, Play{2, 4242}, Play{3, 4242},
                                           Play{4, 4242}, Play{11, 4242}, Play{15, 4242}),
                         [](const ::testing::TestParamInfo<Play>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so both fields go in: Play{11, 4242} becomes
                             // level11_seed4242.
                             return "level" + std::to_string(info.param.level) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace

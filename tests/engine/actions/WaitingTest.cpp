// Actions that only wait: they ask for no redraw, and they say when the
// next change is due, so a frame loop can sleep until then.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Redraw.h"
#include "engine/scene/Scheduler.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;

namespace {

using WaitingTest = ActionTest;

// The menu's play button: wait 2 s, then a jelly wobble of 4 x 0.18 s.
FiniteTimeAction* wobble() {
    return Sequence::create(DelayTime::create(2), ScaleTo::create(0.18f, 1.05f, 0.95f),
                            ScaleTo::create(0.18f, 0.95f, 1.05f), ScaleTo::create(0.18f, 1.03f, 0.97f),
                            ScaleTo::create(0.18f, 1, 1));
}

constexpr double kFrame = 1.0 / 60;

TEST_F(WaitingTest, EachKindOfActionSaysWhenItNextChangesAndWaitingDrawsNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<Action*()> make;
        int frames;           // stepped before asking
        double wake;          // the answer then
        bool drawsMeanwhile;  // whether those frames asked for a redraw
    };
    const Case cases[] = {
        {"delay", [] { return DelayTime::create(2); }, 30, 1.5, false},
        {"delay, then a scale", [] { return Sequence::create(DelayTime::create(2), ScaleTo::create(1, 2)); },
         30, 1.5, false},
        {"the scale after the delay",
         [] { return Sequence::create(DelayTime::create(2), ScaleTo::create(1, 2)); }, 150, 0, true},
        {"a move", [] { return MoveBy::create(1, Vec2(10, 0)); }, 30, 0, true},
        {"a scale to the scale it has", [] { return ScaleTo::create(1, 1); }, 30, 0, false},
        {"a wobble forever, in its second wait", [] { return RepeatForever::create(wobble()); }, 60 * 3,
         2.72 + 2 - 3, true},
        {"three waits of 1 s", [] { return Repeat::create(DelayTime::create(1), 3); }, 90, 0.5, false},
        {"side by side waits", [] { return Spawn::create(DelayTime::create(1), DelayTime::create(3)); }, 30,
         0.5, false},
        {"a wait beside a move",
         [] { return Spawn::create(DelayTime::create(1), MoveBy::create(3, Vec2(1, 1))); }, 30, 0, true},
        {"an eased wait", [] { return EaseInOut::create(DelayTime::create(2), 2); }, 30, 1.5, false},
        {"a call-back after a wait",
         [] { return Sequence::create(DelayTime::create(1), CallFunc::create([] {})); }, 30, 0.5, false},
        {"nothing at all", [] { return static_cast<Action*>(nullptr); }, 30, inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (Action* a = c.make()) node->runAction(a);
        frames(1);  // the first step begins every part
        Redraw::markDrawn();
        frames(c.frames - 1);
        if (c.wake == inf)
            EXPECT_EQ(Director::getInstance().secondsUntilWork(), inf);
        else
            EXPECT_NEAR(Director::getInstance().secondsUntilWork(), c.wake, 1e-4);
        EXPECT_EQ(Redraw::pending(), c.drawsMeanwhile);
        TearDown();
    }
}

TEST_F(WaitingTest, TheWobbleDrawsOnlyWhileItMoves) {
    node->runAction(RepeatForever::create(wobble()));
    int drawn = 0, still = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        Redraw::markDrawn();
        frames(1);
        (Redraw::pending() ? drawn : still) += 1;
    }
    // Two rounds of 2.72 s and a wait: 0.72 s of moving frames in each round.
    EXPECT_NEAR(drawn, 2 * 0.72 * 60, 3);
    EXPECT_NEAR(still, 60 * 6 - 2 * 0.72 * 60, 3);
}

TEST_F(WaitingTest, TheSoonerOfWaitsAndTimedCallBacksWins) {
    node->runAction(DelayTime::create(2));
    node->runAction(Sequence::create(DelayTime::create(3), MoveBy::create(1, Vec2(1, 0))));
    frames(1);
    EXPECT_NEAR(Director::getInstance().secondsUntilWork(), 2 - kFrame, 1e-4);
    node->schedule([](float) {}, 0.5f, "tick");
    EXPECT_NEAR(Director::getInstance().secondsUntilWork(), 0.5, 1e-4);
    // A paused target's waits do not count.
    node->unschedule("tick");
    Director::getInstance().getActionManager()->pauseTarget(node);
    EXPECT_EQ(Director::getInstance().secondsUntilWork(), std::numeric_limits<double>::infinity());
}

// A loop that sleeps until the wake time and then steps once over the
// whole sleep shows at each wake what stepping every 1/60 s shows.
TEST_F(WaitingTest, SleepingToTheWakeTimeShowsWhatEveryFrameWould) {
    constexpr int kFrames = 60 * 9;
    node->runAction(RepeatForever::create(wobble()));
    std::vector<Vec2> everyFrame{Vec2(1, 1)};
    for (int i = 0; i < kFrames; ++i) {
        frames(1);
        everyFrame.push_back(Vec2(node->getScaleX(), node->getScaleY()));
    }

    SetUp();
    node->runAction(RepeatForever::create(wobble()));
    int frame = 0, wakes = 0;
    while (frame < kFrames) {
        // Wakes at the first frame boundary at or after the wake time.
        const double wake = Director::getInstance().secondsUntilWork();
        const int ahead = wake > 0 ? std::max(1, static_cast<int>(std::ceil(wake * 60 - 1e-6))) : 1;
        Director::getInstance().mainLoop(static_cast<float>(ahead * kFrame));
        frame += ahead;
        ++wakes;
        ASSERT_LE(frame, kFrames + 200);
        const Vec2 expected = everyFrame[std::min<std::size_t>(frame, kFrames)];
        if (frame > kFrames) break;
        ASSERT_NEAR(node->getScaleX(), expected.x, 1e-4) << "frame " << frame;
        ASSERT_NEAR(node->getScaleY(), expected.y, 1e-4) << "frame " << frame;
    }
    // The waits went by in one step each: three rounds' moving frames and
    // about one wake per wait.
    EXPECT_LE(wakes, 3 * (44 + 2));
}

}  // namespace

// The window loop's frame deadlines, on a made-up clock.
#include <gtest/gtest.h>

#include "platform/sdl/FramePacer.h"

using velmora::desktop::FramePacer;

namespace {

constexpr double kInterval = 1.0 / 60;

}  // namespace

TEST(FramePacer, DeadlinesFollowThePreviousOneNotTheWakeUp) {
    FramePacer pacer(kInterval);
    pacer.restart(10.0);
    EXPECT_DOUBLE_EQ(pacer.presentAt(), 10.0) << "after a sleep for input the frame shows as soon as drawn";
    // That frame was shown at 10.002; the frames after it follow from there.
    pacer.frameDone(10.002, 0.002);
    const double first = 10.002 + kInterval;
    EXPECT_DOUBLE_EQ(pacer.presentAt(), first);
    // Frames shown a little late, by up to 3 ms, and some early passes that
    // drew nothing: no drift, every deadline stays on the grid.
    for (int i = 1; i <= 600; ++i) {
        const double late = (i % 7) * 0.0005;
        pacer.frameDone(pacer.presentAt() + late, i % 5 ? 0.002 : 0.0);
    }
    EXPECT_NEAR(pacer.presentAt(), first + 600 * kInterval, 1e-9);
}

TEST(FramePacer, AStallRestartsTheGridWithoutABurst) {
    FramePacer pacer(kInterval);
    pacer.restart(0);
    pacer.frameDone(0.001, 0.001);
    const double due = pacer.presentAt();
    // The frame due at `due` is shown half a second late (a stall).
    const double shown = due + 0.5;
    pacer.frameDone(shown, 0.003);
    EXPECT_DOUBLE_EQ(pacer.presentAt(), shown + kInterval) << "the missed frames are not made up";
    EXPECT_GT(pacer.wakeAt(), shown) << "the next frame does not start at once";
    pacer.frameDone(pacer.presentAt(), 0.003);
    EXPECT_DOUBLE_EQ(pacer.presentAt(), shown + 2 * kInterval);

    // Late by less than half an interval keeps the grid: the next frame is
    // due one interval after the one missed, not after the late present.
    const double grid = pacer.presentAt();
    pacer.frameDone(grid + 0.4 * kInterval, 0.003);
    EXPECT_DOUBLE_EQ(pacer.presentAt(), grid + kInterval);
    // Later than that counts as a stall.
    const double grid2 = pacer.presentAt();
    pacer.frameDone(grid2 + 0.6 * kInterval, 0.003);
    EXPECT_DOUBLE_EQ(pacer.presentAt(), grid2 + 0.6 * kInterval + kInterval);
}

TEST(FramePacer, AFrameStartsTheLongestRecentWorkBeforeItsTime) {
    FramePacer pacer(kInterval);
    const double margin = FramePacer::kMarginSeconds;
    EXPECT_DOUBLE_EQ(pacer.lead(), margin) << "nothing drawn yet";
    pacer.restart(0);
    pacer.frameDone(0.004, 0.004);  // one long frame
    for (int i = 0; i < 5; ++i) pacer.frameDone(pacer.presentAt(), 0.001);
    EXPECT_DOUBLE_EQ(pacer.lead(), 0.004 + margin);
    EXPECT_DOUBLE_EQ(pacer.wakeAt(), pacer.presentAt() - 0.004 - margin);
    // It ages out once the recent frames are all short again.
    for (int i = 0; i < FramePacer::kRecentFrames; ++i) pacer.frameDone(pacer.presentAt(), 0.001);
    EXPECT_DOUBLE_EQ(pacer.lead(), 0.001 + margin);
    // Work longer than a frame: start at once, never before the last present.
    pacer.frameDone(pacer.presentAt(), 0.050);
    EXPECT_DOUBLE_EQ(pacer.lead(), kInterval);
}

TEST(PreciseSleeper, TheMarginFollowsTheLatestRecentWakeUp) {
    using velmora::desktop::PreciseSleeper;
    PreciseSleeper sleeper;
    EXPECT_DOUBLE_EQ(sleeper.margin(), PreciseSleeper::kFirstMargin) << "no wake-up seen yet";
    auto wakeLate = [&](double late, int times) {
        for (int i = 0; i < times; ++i) sleeper.recordWake(1.0, 1.0 + late);
    };
    wakeLate(0.00004, PreciseSleeper::kRecentWakes);
    EXPECT_NEAR(sleeper.margin(), 0.00004 + PreciseSleeper::kSlack, 1e-12) << "a machine that wakes on time";
    // One late wake-up widens the margin for as long as it is recent.
    wakeLate(0.0003, 1);
    wakeLate(0.00004, PreciseSleeper::kRecentWakes - 1);
    EXPECT_NEAR(sleeper.margin(), 0.0003 + PreciseSleeper::kSlack, 1e-12);
    wakeLate(0.00004, 1);
    EXPECT_NEAR(sleeper.margin(), 0.00004 + PreciseSleeper::kSlack, 1e-12);
    // Early wake-ups count as on time; the bounds hold either way.
    wakeLate(-0.001, PreciseSleeper::kRecentWakes);
    EXPECT_DOUBLE_EQ(sleeper.margin(), PreciseSleeper::kLeastMargin);
    wakeLate(0.005, 1);
    EXPECT_DOUBLE_EQ(sleeper.margin(), PreciseSleeper::kMostMargin);
}

TEST(PreciseSleeper, NeverReturnsBeforeItsTime) {
    using namespace velmora::desktop;
    PreciseSleeper sleeper;
    for (int i = 0; i < 20; ++i) {
        const double t = monotonicSeconds() + 0.0005 * (i % 4);
        sleeper.sleepUntil(t);
        ASSERT_GE(monotonicSeconds(), t) << "sleep " << i;
    }
}

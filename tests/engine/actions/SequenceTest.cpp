// Time carry-over through sequences, spawns and repeats.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;

namespace {
using SequenceTest = ActionTest;
}

// Checks that time left over when one step ends mid-frame goes to the next step, in sequences,
// spawns and repeats. Each case runs an action at a chosen frame length and compares call-back
// frames, counts or positions with values computed from total elapsed time. Where a test has
// several cases it calls SetUp again, which replaces the scene and node and so drops the earlier
// actions. At 30 fps, for example, 0.1 s ends on frame 3 and 0.15 s on frame 5.
TEST_F(SequenceTest, CallBacksAfterMoveAndDelayFireOnTheFramesTheirTimeEnds) {
    struct Case {
        float fps;
        int firstFrame, secondFrame;  // frames (1-based) of the two call-backs
    };
    // Move 0.1 s, call-back, delay 0.05 s, call-back.
    const Case cases[] = {
        {60, 6, 9}, {20, 2, 3}, {30, 3, 5}, {7, 1, 2}, {2, 1, 1},  // both in one long frame, still in order
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<std::string> log;
        // Shared by the loop below and both call-backs, which log whatever frame is being stepped
        // when they fire.
        int frame = 0;
        node->runAction(Sequence::create(
            MoveBy::create(0.1f, Vec2(100, 0)), CallFunc::create([&] {
                log.push_back("first@" + std::to_string(frame));
                // Even if the frame overshoots the move, as at 2 fps, the move is brought to its
                // exact end before the call-back runs.
                EXPECT_FLOAT_EQ(node->getPositionX(), 100);
            }),
            DelayTime::create(0.05f),
            CallFunc::create([&] { log.push_back("second@" + std::to_string(frame)); }), nullptr));
        for (frame = 1; frame <= 12; ++frame) frames(1, c.fps);
        EXPECT_EQ(log, (std::vector<std::string>{"first@" + std::to_string(c.firstFrame),
                                                 "second@" + std::to_string(c.secondFrame)}))
            << c.fps << " fps";
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(SequenceTest, StepsEndingWithinOneFrameRunInOrderAndTheRestGoesToTheNext) {
    std::string log;
    // Takes the letter by copy, since the parameter is gone by the time the call-back fires; the
    // log is shared.
    auto mark = [&](char c) { return CallFunc::create([&log, c] { log += c; }); };
    // The steps end at 0, 0.005, 0.01 and 0.03 s, so the first three marks fall into frame one and
    // the last into frame two.
    node->runAction(Sequence::create(mark('a'), MoveBy::create(0.005f, Vec2(10, 0)), mark('b'),
                                     DelayTime::create(0.005f), mark('c'), MoveBy::create(0.02f, Vec2(20, 0)),
                                     mark('d')));
    frames(1);
    EXPECT_EQ(log, "abc");
    // 1/60 - 0.01 s of the 0.02 s move are done.
    EXPECT_NEAR(node->getPositionX(), 10 + 20 * (1 / 60.0f - 0.01f) / 0.02f, 1e-3f);
    frames(1);
    EXPECT_EQ(log, "abcd");
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4f);
}

TEST_F(SequenceTest, SpawnEndsWithItsLongestPartAndPassesOnTheRest) {
    int calls = 0;
    node->runAction(Sequence::create(Spawn::create(MoveBy::create(0.05f, Vec2(10, 0)),
                                                   DelayTime::create(0.1f), ScaleTo::create(0.025f, 2)),
                                     CallFunc::create([&] { ++calls; }), MoveBy::create(0.1f, Vec2(0, 100))));
    // 0.05 s: the move and the scaling are over, but the spawn waits for its 0.1 s delay, so the
    // call-back has not fired.
    frames(3);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4f);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_EQ(calls, 0);
    frames(3);
    EXPECT_EQ(calls, 1);
    // One long frame: 0.075 s past the spawn's 0.1 s end go to the next move.
    SetUp();
    node->runAction(Sequence::create(Spawn::create(DelayTime::create(0.05f), DelayTime::create(0.1f)),
                                     MoveBy::create(0.1f, Vec2(0, 100))));
    // A single step of 0.175 s. The 0.075 s left after the spawn are three quarters of the next
    // move, hence 75.
    Director::getInstance().mainLoop(0.175f);
    EXPECT_NEAR(node->getPositionY(), 75, 1e-3f);
}

TEST_F(SequenceTest, RepeatRunsItsRoundsBackToBack) {
    struct Case {
        float dt;
        int framesRun;
        int expectedRounds;
    };
    // A round takes 0.1 s, or six frames: 17 frames complete two rounds and 18 complete three. The
    // last case fits all three into one long frame.
    const Case cases[] = {{1 / 60.0f, 6, 1}, {1 / 60.0f, 17, 2}, {1 / 60.0f, 18, 3}, {1.0f, 1, 3}};
    for (const Case& c : cases) {
        SetUp();
        int rounds = 0;
        node->runAction(Repeat::create(
            Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++rounds; })), 3));
        Director::getInstance().stepFrames(c.framesRun, c.dt);
        EXPECT_EQ(rounds, c.expectedRounds) << c.framesRun << " frames of " << c.dt;
        // Each round adds 10, and the position stops at 30 once the three rounds are done. After
        // 17 frames it is 10 * 2.83 = 28.3.
        EXPECT_NEAR(node->getPositionX(), 10.0f * std::min(c.framesRun * c.dt / 0.1f, 3.0f), 1e-3f);
    }
    // Zero rounds finish at once; instant rounds all run in one frame.
    SetUp();
    int instant = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++instant; }), 5));
    node->runAction(Repeat::create(MoveBy::create(1, Vec2(1, 0)), 0));
    frames(1);
    EXPECT_EQ(instant, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, RepeatForeverPulseKeepsItsPeriodOver100Seconds) {
    // The piece-selected pulse: up to 1.15 and back in 0.35 s each. At 45 fps
    // every step ends mid-frame, so dropped leftovers would add up.
    for (float fps : {60.0f, 45.0f}) {
        SCOPED_TRACE(fps);
        SetUp();
        node->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.35f, 1.15f), ScaleTo::create(0.35f, 1.0f))));
        // Divided as float, like the step the fixture uses, so the expected time has the same
        // rounding over thousands of frames.
        const double dt = 1.0f / fps;
        const double half = 0.35f;
        auto expected = [&](int frame) {
            // Position within the 0.7 s period. At 60 fps, frame 21 is at 0.35 s, the peak of
            // 1.15, and frame 42 is back at 1.
            double p = std::fmod(frame * dt, 2 * half);
            return p < half ? 1 + 0.15 * (p / half) : 1.15 - 0.15 * ((p - half) / half);
        };
        const int total = static_cast<int>(100 * fps);
        int done = 0;
        // Must be in rising order, as the loop steps only the difference from the previous check.
        for (int checkAt : {1, 21, 42, total / 3, total / 2 + 7, total - 1, total}) {
            frames(checkAt - done, fps);
            done = checkAt;
            // A frame lost per step would be off by more than 0.007 after one.
            EXPECT_NEAR(node->getScale(), expected(checkAt), 1e-3) << "frame " << checkAt;
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    }
}

TEST_F(SequenceTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    // An instant takes no time, so repeating until the frame's time is used up would never end.
    // One run per frame is the rule.
    frames(4);
    EXPECT_EQ(calls, 4);
}

// Interval, delayed, repeated and per-frame call-backs, stepped by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {
// Steps a scheduler with chosen frame times and checks which call-backs run, in what order and
// with what elapsed time. An entry is known by its key together with its target's address, so one
// key may serve two targets. Tests record calls in a Calls list, a frame list or a log string,
// then compare the whole record.
struct Calls {
    std::vector<float> elapsed;
    // The call-back keeps a bare pointer to this recorder, so the recorder must stay in place
    // while updates run.
    std::function<void(float)> fn() {
        return [this](float dt) { elapsed.push_back(dt); };
    }
};
int tag1, tag2;  // two distinct targets
}  // namespace

TEST(Scheduler, IntervalCallBacksCatchUpOncePerIntervalAndDoNotDrift) {
    RefPtr<Scheduler> s = adoptRef(new Scheduler());
    Calls c;
    s->schedule(c.fn(), &tag1, 1.0f, false, "tick");
    // 1/60 has no exact binary form; over 6000 steps a careless sum could end at 99 or 101 calls.
    for (int i = 0; i < 6000; ++i) s->update(1 / 60.0f);
    EXPECT_EQ(c.elapsed.size(), 100u);  // 100 s at 60 fps: exactly 100 calls
    c.elapsed.clear();
    s->update(3.5f);  // one long frame covers three intervals
    EXPECT_EQ(c.elapsed, (std::vector<float>{1, 1, 1}));
    s->update(0.5f);  // with the half second left over: the fourth
    EXPECT_EQ(c.elapsed.size(), 4u);
}

TEST(Scheduler, DelayRepeatAndOnce) {
    struct Case {
        std::string name;
        float interval;
        // Calls after the first one: 2 gives three calls, 0 gives one.
        unsigned repeat;
        float delay;
        float dt;
        int frames;
        std::vector<int> callFrames;
    };
    // Frames count from 1. In the first row 0.25 s of delay ends on frame 1, then 0.5 s is two
    // frames, hence 3 and 5.
    const Case cases[] = {
        {"delay then every interval", 0.5f, Scheduler::kRepeatForever, 0.25f, 0.25f, 6, {1, 3, 5}},
        {"repeat 2 means three calls", 0.25f, 2, 0, 0.25f, 8, {1, 2, 3}},
        {"once after a delay", 0, 0, 0.5f, 0.25f, 8, {2}},
        {"once, no delay: next frame", 0, 0, 0, 0.25f, 4, {1}},
        {"every frame", 0, Scheduler::kRepeatForever, 0, 0.1f, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Scheduler> s = adoptRef(new Scheduler());
        std::vector<int> got;
        int frame = 0;
        // The frame number is captured by reference, so each call records the loop's current
        // value.
        s->schedule([&](float) { got.push_back(frame); }, &tag1, c.interval, c.repeat, c.delay, false, "k");
        for (frame = 1; frame <= c.frames; ++frame) s->update(c.dt);
        EXPECT_EQ(got, c.callFrames);
        // A counted entry is gone after its last call; only endless ones remain.
        EXPECT_EQ(s->isScheduled("k", &tag1), c.repeat == Scheduler::kRepeatForever);
    }
}

TEST(Scheduler, ElapsedArgumentIsTheTimeSinceThePreviousCall) {
    RefPtr<Scheduler> s = adoptRef(new Scheduler());
    Calls delayed, perFrame;
    s->schedule(delayed.fn(), &tag1, 2.0f, 1, 0.5f, false, "d");
    s->schedule(perFrame.fn(), &tag2, 0, false, "f");
    // Ten frames make 2.5 s: the delayed entry runs at 0.5 s and, one interval later, at 2.5 s.
    for (int i = 0; i < 10; ++i) s->update(0.25f);
    EXPECT_EQ(delayed.elapsed, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(perFrame.elapsed, std::vector<float>(10, 0.25f));
}

TEST(Scheduler, ChangesFromInsideCallBacksAreSafe) {
    RefPtr<Scheduler> s = adoptRef(new Scheduler());
    std::string log;
    s->schedule(
        [&](float) {
            log += "a";
            // The captures are used again below, so the running function must outlive its own
            // entry.
            s->unschedule("a", &tag1);                                      // itself
            s->unschedule("b", &tag1);                                      // one later in the same frame
            s->schedule([&](float) { log += "c"; }, &tag1, 0, false, "c");  // starts next frame
            s->schedule([&](float) { log += "A"; }, &tag2, 0, false, "a");  // same key, other target
        },
        &tag1, 0, false, "a");
    s->schedule([&](float) { log += "b"; }, &tag1, 0, false, "b");
    s->update(0.1f);
    EXPECT_EQ(log, "a");
    s->update(0.1f);
    EXPECT_EQ(log, "acA");
    // Rescheduling a key replaces it (and moves it to the end); unscheduling
    // everything of a target leaves others alone.
    s->schedule([&](float) { log += "C"; }, &tag1, 0, false, "c");
    s->update(0.1f);
    EXPECT_EQ(log, "acAAC");
    s->unscheduleAllForTarget(&tag1);
    s->update(0.1f);
    EXPECT_EQ(log, "acAACA");
}

TEST(Scheduler, PausedTargetsKeepTheirTimeAndUpdatesRunFirst) {
    RefPtr<Scheduler> s = adoptRef(new Scheduler());
    std::string log;
    // Registered before the per-frame update, yet due after it in the same frame.
    s->schedule([&](float) { log += "i"; }, &tag1, 1.0f, false, "i");
    s->scheduleUpdate([&](float) { log += "u"; }, &tag1, false);
    s->update(0.75f);
    EXPECT_EQ(log, "u");
    s->pauseTarget(&tag1);
    // Ten intervals pass while paused; none may be made up later.
    for (int i = 0; i < 10; ++i) s->update(1.0f);
    EXPECT_EQ(log, "u");
    s->resumeTarget(&tag1);
    s->update(0.25f);  // 0.75 + 0.25: the interval is due
    EXPECT_EQ(log, "uui");
    EXPECT_TRUE(s->isUpdateScheduled(&tag1));
    s->unscheduleUpdate(&tag1);
    s->update(0.25f);
    EXPECT_EQ(log, "uui");
}

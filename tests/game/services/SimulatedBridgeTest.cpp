// The simulated Java side: its answers, its log, its exit request and its late videoOK; the timers behind it.
#include <chrono>
#include <future>
#include <thread>

#include "engine/scene/View.h"
#include "services/SimulatedBridgeBackend.h"
#include "services/Tarn_AdSDK.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/services/FakeVideoDialog.h"

namespace {

// Runs the simulated Java side under the real SDK calls, with time in the test's hands. A video
// request waits in the stepped timer, moves to the main queue from another thread when due, and
// reaches the dialog in the following frame. Each test installs its own settings first, and frames
// then advances the clock and releases the due answers.
class SimulatedBridgeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Director::getInstance().setView(engine::View::create("Velmora", engine::Size(480, 800)));
        // The timer shares the fixture's clock, which step moves, so the base set-up has to run
        // first.
        timer_ = std::make_shared<SteppedBridgeTimer>(clock_);
    }
    void TearDown() override {
        // The simulated backend goes before the base fixture is taken down, since it holds the
        // timer built on that fixture's clock.
        Tarn_AdSDK::setBackend(nullptr);
        GameTest::TearDown();
    }
    void install(SimulatedBridgeSettings settings) {
        Tarn_AdSDK::setBackend(std::make_unique<SimulatedBridgeBackend>(std::move(settings), timer_));
        // The fixture's recording backend is no longer the installed one, so its pointer is
        // cleared and not left for a test to query.
        bridge_ = nullptr;
    }
    // n frames, with the Java side's due answers sent after each.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Stepping comes first: a report released after frame n stays in the main queue until
            // frame n + 1.
            step();
            timer_->runDue();
        }
    }
    std::shared_ptr<SteppedBridgeTimer> timer_;
};

TEST_F(SimulatedBridgeTest, OffersEverythingAndLogsEachCall) {
    install({});
    EXPECT_EQ(Tarn_AdSDK::hasVideo(), 1);
    EXPECT_EQ(Tarn_AdSDK::hasGif(), 1);
    EXPECT_EQ(Tarn_AdSDK::hasIcon(), 1);
    EXPECT_EQ(Tarn_AdSDK::hasMore(), 1);
    for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(Tarn_AdSDK::hasNative(kind), 1) << kind;
    // Void methods answer nothing, as over JNI.
    EXPECT_EQ(Tarn_AdSDK::backend().callStatic(strPackNameSDK, "on_Rank", "()V", {}), 0);

    Tarn_AdSDK::on_ShowNativeAd(240, 400, 200, 3);
    // The SDK turns units into screen fractions: 240 / 480 = 0.5, 400 / 800 = 0.5 and the height
    // 200 / 800 = 0.25. The kind, 3, passes unchanged.
    EXPECT_TRUE(logHas("simulated Java side: on_ShowNativeAd(FFFI)V 0.5 0.5 0.25 3")) << log_.back();
    EXPECT_TRUE(logHas("simulated Java side: hasNative(I)I 2 -> 1"));
    // Nothing is stored or queued for a placement.
    EXPECT_TRUE(engine::Store::shared().entries().empty());
    EXPECT_EQ(engine::MainQueue::instance().pending(), 0u);
}

TEST_F(SimulatedBridgeTest, AnswersCanBeChangedPerQueryAndPerPlacement) {
    SimulatedBridgeSettings settings;
    settings.answers.set("hasVideo", 0);
    // The three-argument form changes the answer for placement 2 alone; placement 3 keeps the
    // default 1.
    settings.answers.set("hasNative", 2, 0);
    settings.log = false;
    install(std::move(settings));
    EXPECT_EQ(Tarn_AdSDK::hasVideo(), 0);
    EXPECT_EQ(Tarn_AdSDK::hasNative(2), 0);
    EXPECT_EQ(Tarn_AdSDK::hasNative(3), 1);
    EXPECT_EQ(Tarn_AdSDK::hasGif(), 1);
    EXPECT_FALSE(logHas("simulated Java side"));
}

TEST_F(SimulatedBridgeTest, AVideoReportsFromAnotherThreadAfterItsDelay) {
    SimulatedBridgeSettings settings;
    settings.videoSeconds = 1.0;
    install(std::move(settings));
    FakeVideoDialog dialog;
    Tarn_AdSDK::setVideoDialog(&dialog);
    Tarn_AdSDK::playVideo();
    EXPECT_EQ(timer_->pending(), 1u);
    // 59 / 60 is about 0.98 s, one frame short of the delay.
    frames(59);
    EXPECT_EQ(dialog.calls, 0);
    EXPECT_EQ(engine::MainQueue::instance().pending(), 0u);
    // At 1 s the report is sent; the frame after hands it to the dialog.
    frames(1);
    EXPECT_EQ(timer_->pending(), 0u);
    EXPECT_EQ(engine::MainQueue::instance().pending(), 1u);
    EXPECT_EQ(dialog.calls, 0);
    frames(1);
    EXPECT_EQ(dialog.calls, 1);
    // The report was queued from another thread, but playOk runs on the test's own, the one that
    // steps the frames.
    EXPECT_EQ(dialog.thread, std::this_thread::get_id());
    frames(120);
    EXPECT_EQ(dialog.calls, 1);
}

TEST_F(SimulatedBridgeTest, AVideoThatNeverReportsAndAReportWithNoDialogChangeNothing) {
    SimulatedBridgeSettings never;
    // An empty delay means no report at all: nothing is put in the timer, as the zero pending
    // count shows after 600 frames, or 10 s.
    never.videoSeconds.reset();
    install(std::move(never));
    FakeVideoDialog dialog;
    Tarn_AdSDK::setVideoDialog(&dialog);
    Tarn_AdSDK::playVideo();
    frames(600);
    EXPECT_EQ(timer_->pending(), 0u);
    EXPECT_EQ(dialog.calls, 0);

    // The dialog left before the report came.
    install({});
    Tarn_AdSDK::playVideo();
    // Cleared after the request, so the dialog that was set when the video began must not be
    // called by a later report.
    Tarn_AdSDK::setVideoDialog(nullptr);
    frames(62);
    EXPECT_EQ(dialog.calls, 0);
    EXPECT_EQ(engine::MainQueue::instance().pending(), 0u);
}

TEST_F(SimulatedBridgeTest, TheExitRequestCallsItsHandlerOnly) {
    int exits = 0;
    SimulatedBridgeSettings settings;
    // The handler refers to exits on this test's stack; the install further down replaces the
    // backend that holds it.
    settings.onExit = [&] { ++exits; };
    install(std::move(settings));
    Tarn_AdSDK::on_Rate();
    Tarn_AdSDK::on_HideNAtiveAd();
    EXPECT_EQ(exits, 0);
    Tarn_AdSDK::on_Exit();
    EXPECT_EQ(exits, 1);
    // Without a handler the request is only logged.
    install({});
    Tarn_AdSDK::on_Exit();
    EXPECT_TRUE(logHas("simulated Java side: on_Exit()V"));
}

TEST(SteppedBridgeTimer, RunsDueTasksInTheOrderOfTheirMomentsOnOtherThreads) {
    auto clock = std::make_shared<engine::ManualClock>();
    SteppedBridgeTimer timer(clock);
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    auto task = [&](int n) {
        // The number is copied into each task, while the result lists are shared by reference.
        // They need no lock because runDue has its tasks finished, one after another, before it
        // returns.
        return [&, n] {
            ran.push_back(n);
            threads.push_back(std::this_thread::get_id());
        };
    };
    // Queued first but due last, so the order has to come from the moments. Tasks 1 and 2 share a
    // moment and keep the order they were added in.
    timer.after(2.0, task(3));
    timer.after(0.5, task(1));
    timer.after(0.5, task(2));
    timer.after(-1, task(0));  // a negative delay counts as none
    EXPECT_EQ(timer.runDue(), 1);
    clock->advance(0.5);
    EXPECT_EQ(timer.runDue(), 2);
    clock->advance(1.4);
    // The clock stands at 0.5 + 1.4 = 1.9 s, still short of 2.0.
    EXPECT_EQ(timer.runDue(), 0);
    // Frames of 1/60 s reach the moment even where their sum rounds below it.
    for (int i = 0; i < 6; ++i) clock->advance(1.0 / 60.0);
    EXPECT_EQ(timer.runDue(), 1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    for (std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(timer.pending(), 0u);
}

TEST(ThreadBridgeTimer, RunsATaskOnItsOwnThreadAndDropsWaitingOnesWhenDestroyed) {
    // Both results are declared before the timer, so they outlive it and its threads can write to
    // them.
    std::promise<std::thread::id> ranOn;
    bool lateRan = false;
    {
        ThreadBridgeTimer timer;
        timer.after(0, [&] { ranOn.set_value(std::this_thread::get_id()); });
        timer.after(3600, [&] { lateRan = true; });
        // Taking the future after the task may already have run is fine, as the promise keeps the
        // value.
        std::future<std::thread::id> done = ranOn.get_future();
        // The bounded wait turns a timer that does not fire into a failure instead of a hang.
        ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_NE(done.get(), std::this_thread::get_id());
        // Leaving the scope must not wait the hour out.
    }
    EXPECT_FALSE(lateRan);
}

}  // namespace

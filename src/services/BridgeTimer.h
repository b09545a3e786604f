// Runs a stand-in Java side's late answers on a thread of their own, after a delay.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class Clock;
}

class BridgeTimer {
public:
    virtual ~BridgeTimer() = default;
    // Runs task once, seconds from now, on a thread other than the caller's.
    virtual void after(double seconds, std::function<void()> task) = 0;
};

// Real time: each task waits on a thread of its own. Destroying the timer
// drops the tasks still waiting and joins every thread, so nothing runs
// after the program has started to shut down.
class ThreadBridgeTimer : public BridgeTimer {
public:
    ThreadBridgeTimer() = default;
    ~ThreadBridgeTimer() override;
    ThreadBridgeTimer(const ThreadBridgeTimer&) = delete;
    ThreadBridgeTimer& operator=(const ThreadBridgeTimer&) = delete;

    void after(double seconds, std::function<void()> task) override;

private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Time read from a clock that someone steps (a test's or the sim's): tasks
// wait until runDue() finds their moment reached, then each runs on a
// short-lived thread that runDue() joins, so runs stay reproducible.
class SteppedBridgeTimer : public BridgeTimer {
public:
    explicit SteppedBridgeTimer(std::shared_ptr<engine::Clock> clock) : clock_(std::move(clock)) {}

    void after(double seconds, std::function<void()> task) override;
    // Runs, in the order of their moments, the tasks whose moment has come.
    // Returns how many ran.
    int runDue();
    // Tasks still waiting.
    std::size_t pending() const;

private:
    struct Waiting {
        double at;
        std::function<void()> task;
    };
    std::shared_ptr<engine::Clock> clock_;
    mutable std::mutex mutex_;
    std::vector<Waiting> waiting_;
};

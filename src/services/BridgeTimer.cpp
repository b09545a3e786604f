// Runs a stand-in Java side's late answers on a thread of their own, after a delay.
#include "services/BridgeTimer.h"

#include <algorithm>
#include <chrono>

#include "engine/scene/Clock.h"

ThreadBridgeTimer::~ThreadBridgeTimer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void ThreadBridgeTimer::after(double seconds, std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    const auto wait = std::chrono::duration<double>(std::max(0.0, seconds));
    threads_.emplace_back([this, wait, task = std::move(task)] {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // True when the timer is being destroyed: the task is dropped.
            if (stopped_.wait_for(lock, wait, [this] { return stopping_; })) return;
        }
        task();
    });
}

void SteppedBridgeTimer::after(double seconds, std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back({clock_->nowSeconds() + std::max(0.0, seconds), std::move(task)});
}

int SteppedBridgeTimer::runDue() {
    std::vector<Waiting> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const double now = clock_->nowSeconds();
        // Stable, so tasks due at one moment keep the order they were given in.
        std::stable_sort(waiting_.begin(), waiting_.end(),
                         [](const Waiting& a, const Waiting& b) { return a.at < b.at; });
        // A moment reached by summing frames may fall a rounding error short.
        auto firstLater = std::find_if(waiting_.begin(), waiting_.end(),
                                       [now](const Waiting& w) { return w.at > now + 1e-9; });
        due.assign(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(firstLater));
        waiting_.erase(waiting_.begin(), firstLater);
    }
    for (Waiting& w : due) std::thread(std::move(w.task)).join();
    return static_cast<int>(due.size());
}

std::size_t SteppedBridgeTimer::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size();
}

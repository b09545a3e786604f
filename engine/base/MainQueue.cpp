// The main-thread work queue.
#include "engine/base/MainQueue.h"

namespace engine {

// Posting threads append under the mutex; the draining thread takes the whole list in one swap and
// runs it unlocked, oldest first.
MainQueue& MainQueue::instance() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(std::function<void()> task) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        // Copied so the handler runs after the lock is released and may itself use the queue.
        wake = wake_;
    }
    if (wake) wake();
}

std::size_t MainQueue::drain() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Most frames find nothing: they make no batch (a deque allocates).
        if (tasks_.empty()) return 0;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tasks run from batch without the lock, so one that posts neither deadlocks nor extends
        // this loop.
        batch.swap(tasks_);
    }
    for (auto& task : batch) task();
    return batch.size();
}

void MainQueue::setWakeHandler(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(wake);
}

std::size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void MainQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
}

}  // namespace engine

// Work handed to the main thread from any thread, run in the order posted.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// The director drains the queue once per frame on the main thread, before
// the scheduler runs. Background loaders and the Java bridge post here.
class MainQueue {
public:
    // The process-wide queue.
    static MainQueue& instance();

    // Queues task; safe from any thread. Calls the wake handler.
    void post(std::function<void()> task);
    // Runs every task queued so far, in order; tasks posted while draining
    // wait for the next drain. Main thread only. Returns how many ran.
    std::size_t drain();
    // Called (on the posting thread) after each post, so a main loop asleep
    // waiting for input wakes for the task; null for none.
    void setWakeHandler(std::function<void()> wake);
    // Number of tasks waiting.
    std::size_t pending() const;
    // Drops every waiting task (tests).
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::function<void()> wake_;
};

}  // namespace engine

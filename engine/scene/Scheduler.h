// Timed call-backs: every frame, every interval, a number of times or once.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/PointerMap.h"
#include "engine/base/Ref.h"

namespace engine {

// Call-backs are keyed by (target, key); the target is any object pointer
// and is never dereferenced. The director steps the scheduler once per frame
// unless it is paused.
//
// Interval call-backs keep the time left over past each interval, so they do
// not drift with the frame rate. A frame long enough to cover several
// intervals calls back once per interval elapsed, each call receiving the
// interval as its elapsed time (the time since the previous call on the
// schedule's own clock). A first call after a delay receives the delay;
// interval 0 means once per frame and receives the frame time.
// Call-backs run per-frame updates first, then interval call-backs, each in
// the order they were scheduled. Anything scheduled during a step starts
// with the next frame; anything unscheduled during a step is not called
// again, not even later in the same frame.
class Scheduler : public Ref {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    Scheduler() = default;

    // Calls fn after delay seconds and then every interval seconds; repeat
    // is the number of calls after the first (kRepeatForever: no end).
    // Scheduling an existing (target, key) replaces it. paused sets whether
    // the target is paused.
    void schedule(std::function<void(float)> fn, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    // Every interval seconds for ever.
    void schedule(std::function<void(float)> fn, const void* target, float interval, bool paused,
                  const std::string& key);
    // Once, delay seconds from now (0: next frame).
    void scheduleOnce(std::function<void(float)> fn, const void* target, float delay, bool paused,
                      const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Calls fn(dt) every frame; one per target, replacing an earlier one.
    void scheduleUpdate(std::function<void(float)> fn, const void* target, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;
    // Drops every call-back of target, its per-frame update included.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    // Freezes and thaws every call-back of target; frozen ones keep their
    // elapsed time.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every call-back of unpaused targets by dt seconds.
    void update(float dt);
    // Seconds until some call-back is due: 0 with a per-frame one, infinity
    // with none at all.
    double secondsUntilNextCall() const;

private:
    struct Timer {
        const void* target = nullptr;
        std::string key;
        std::function<void(float)> fn;
        float interval = 0;
        unsigned repeat = 0;
        float delay = 0;
        bool useDelay = false;
        double elapsed = 0;
        unsigned executed = 0;
        bool dead = false;
        bool isUpdate = false;
    };
    using TimerPtr = std::shared_ptr<Timer>;
    void setPaused(const void* target, bool paused);
    bool fire(const TimerPtr& t, float elapsed);
    void tick(const TimerPtr& t, float dt);
    void kill(const TimerPtr& t);
    void compact();

    std::vector<TimerPtr> updates_;
    std::vector<TimerPtr> timers_;
    std::map<std::pair<const void*, std::string>, TimerPtr> byKey_;
    PointerMap<TimerPtr> updateByTarget_;
    PointerMap<bool> paused_;  // the paused targets
    int updating_ = 0;
};

}  // namespace engine

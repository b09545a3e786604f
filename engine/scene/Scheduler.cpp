// Timed call-backs, safe against (un)scheduling from inside a call-back.
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Redraw.h"

namespace engine {

namespace {
// Float frame times: twenty frames of 0.05 s must make one second.
constexpr double kRelativeTolerance = 1e-6;
// The tolerance scales with the amount: for 1 second, an elapsed time of 0.999999 already counts,
// so rounding in summed frame times does not push a call to the next frame.
bool reached(double elapsed, float amount) {
    return elapsed >= amount * (1.0 - kRelativeTolerance);
}
}  // namespace

void Scheduler::setPaused(const void* target, bool paused) {
    if (paused)
        paused_[target] = true;
    else
        paused_.erase(target);
}

// A killed timer is only marked dead and dropped from its look-up map. It leaves the lists at once
// when no update is running; otherwise it stays until update ends, because update walks those
// lists by index. Killing a null or already dead timer does nothing.
void Scheduler::kill(const TimerPtr& t) {
    if (!t || t->dead) return;
    t->dead = true;
    if (t->isUpdate) {
        const TimerPtr* known = updateByTarget_.find(t->target);
        if (known && *known == t) updateByTarget_.erase(t->target);
    } else {
        auto it = byKey_.find({t->target, t->key});
        // The map entry goes only if it still holds this very timer, so a newer timer under the
        // same target and key survives.
        if (it != byKey_.end() && it->second == t) byKey_.erase(it);
    }
    if (!updating_) compact();
}

void Scheduler::compact() {
    auto dead = [](const TimerPtr& t) { return t->dead; };
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!fn) return;
    auto it = byKey_.find({target, key});
    // A target has at most one live timer per key, so scheduling the key again replaces the old
    // one.
    if (it != byKey_.end()) kill(it->second);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(interval, 0.0f);
    t->repeat = repeat;
    t->delay = std::max(delay, 0.0f);
    t->useDelay = t->delay > 0;
    timers_.push_back(t);
    byKey_[{target, key}] = t;
    // The pause state belongs to the target, not to this timer: the value passed here also applies
    // to everything else the target has scheduled.
    setPaused(target, paused);
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(fn), target, interval, kRepeatForever, 0, paused, key);
}

void Scheduler::scheduleOnce(std::function<void(float)> fn, const void* target, float delay, bool paused,
                             const std::string& key) {
    // A repeat of 0 makes the first call the last one.
    schedule(std::move(fn), target, 0, 0, delay, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = byKey_.find({target, key});
    if (it != byKey_.end()) kill(it->second);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return byKey_.count({target, key}) != 0;
}

void Scheduler::scheduleUpdate(std::function<void(float)> fn, const void* target, bool paused) {
    if (!fn) return;
    unscheduleUpdate(target);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->fn = std::move(fn);
    t->isUpdate = true;
    updates_.push_back(t);
    updateByTarget_[target] = t;
    setPaused(target, paused);
}

void Scheduler::unscheduleUpdate(const void* target) {
    // The pointer is copied because kill erases the map entry that known points into.
    if (const TimerPtr* known = updateByTarget_.find(target)) kill(TimerPtr(*known));
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return updateByTarget_.contains(target);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // Gathered first, since kill erases from the map being walked and would invalidate the
    // iterator.
    std::vector<TimerPtr> doomed;
    // Keys sort by target first: the target's timers sit together.
    for (auto it = byKey_.lower_bound({target, std::string()});
         it != byKey_.end() && it->first.first == target; ++it)
        doomed.push_back(it->second);
    for (auto& t : doomed) kill(t);
    unscheduleUpdate(target);
    paused_.erase(target);
}

void Scheduler::unscheduleAll() {
    // Walks a copy because outside an update each kill compacts the lists.
    std::vector<TimerPtr> doomed(timers_.begin(), timers_.end());
    doomed.insert(doomed.end(), updates_.begin(), updates_.end());
    for (auto& t : doomed) kill(t);
    paused_.clear();
}

void Scheduler::pauseTarget(const void* target) {
    paused_[target] = true;
}
void Scheduler::resumeTarget(const void* target) {
    paused_.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return paused_.contains(target);
}

// Calls t back; returns false once the timer is gone (finished, or removed
// by its own call-back).
bool Scheduler::fire(const TimerPtr& timer, float elapsed) {
    Timer& t = *timer;
    ++t.executed;
    // With repeat 2, the third call brings executed to 3, which exceeds 2, so three calls are made
    // in all.
    bool last = t.repeat != kRepeatForever && t.executed > t.repeat;
    // Copy: the call-back may replace or drop its own timer.
    auto fn = t.fn;
    Redraw::request();
    fn(elapsed);
    // Runs after the call-back, so the key still counts as scheduled during the last call. If the
    // call-back scheduled the same key again, this timer is already dead and the new one is left
    // alone.
    if (last) kill(timer);
    // Also false when the call-back paused its target, which stops tick from making further
    // catch-up calls.
    return !t.dead && !paused_.contains(t.target);
}

// With delay 0.5, interval 0.2 and a frame of 1.0, the delay call leaves 0.5 elapsed, then two
// interval calls leave about 0.1 for the next frame.
void Scheduler::tick(const TimerPtr& timer, float dt) {
    Timer& t = *timer;
    t.elapsed += dt;
    if (t.useDelay) {
        if (!reached(t.elapsed, t.delay)) return;
        t.elapsed -= t.delay;
        t.useDelay = false;
        if (!fire(timer, t.delay)) return;
        if (t.interval <= 0) {
            t.elapsed = 0;
            return;  // per-frame schedules go on from the next frame
        }
    }
    if (t.interval <= 0) {
        float since = static_cast<float>(t.elapsed);
        t.elapsed = 0;
        fire(timer, since);
        return;
    }
    // Subtracting the interval instead of zeroing keeps the remainder, so a long frame makes
    // several calls and the average rate holds.
    while (reached(t.elapsed, t.interval)) {
        t.elapsed -= t.interval;
        if (!fire(timer, t.interval)) return;
    }
}

// Gives 0 when something live wants every frame, and infinity when nothing unpaused is waiting.
double Scheduler::secondsUntilNextCall() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& t : updates_)
        if (!t->dead && !paused_.contains(t->target)) return 0;
    for (const auto& t : timers_) {
        if (t->dead || paused_.contains(t->target)) continue;
        double due = t->useDelay ? t->delay : t->interval;
        if (due <= 0) return 0;
        // Elapsed can exceed the due time when a target was paused halfway through its catch-up
        // calls, hence the floor at zero.
        soonest = std::min(soonest, std::max(0.0, due - t->elapsed));
    }
    return soonest;
}

void Scheduler::update(float dt) {
    ++updating_;
    // Sizes taken now: call-backs added during this step wait a frame.
    std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copied pointer, because a call-back that schedules may reallocate the list.
        TimerPtr t = updates_[i];
        if (t->dead || paused_.contains(t->target)) continue;
        auto fn = t->fn;
        Redraw::request();
        fn(dt);
    }
    // Measured after the per-frame call-backs have run, so a keyed timer that one of them added is
    // ticked in this same step.
    n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TimerPtr t = timers_[i];
        if (t->dead || paused_.contains(t->target)) continue;
        tick(t, dt);
    }
    --updating_;
    if (!updating_) compact();
}

}  // namespace engine

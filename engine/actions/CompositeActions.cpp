// Sequence, spawn and repeats, passing leftover time from step to step.
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Node.h"

namespace engine {

// --- Sequence ---

Sequence* Sequence::create(FiniteTimeAction* const* actions, std::size_t count) {
    auto* s = new Sequence();
    s->actions_.reserve(count);
    for (FiniteTimeAction* const* at = actions; at != actions + count; ++at) {
        FiniteTimeAction* a = *at;
        if (!a) continue;
        s->actions_.pushBack(a);
        // The sequence lasts the sum of its steps: 1 s and 0.5 s make 1.5 s.
        s->duration_ += a->getDuration();
    }
    s->autorelease();
    return s;
}

// Rewinds without starting the first step; step() does that, so Repeat can run one sequence round
// after round.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the step under way needs stopping: finished ones were stopped in step(), and later ones
    // have not begun.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    Action::stop();
}

bool Sequence::step(float& dt) {
    if (done_) return true;
    while (current_ < actions_.size()) {
        // Whoever steps this sequence holds it, and it holds its steps.
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // A step that ends leaves its spare time in dt for the next turn of the loop. With steps
        // of 0.3 s and 0.5 s, a first frame of 0.4 s ends the first and gives the second 0.1 s.
        if (!a->step(dt)) return false;
        // If a call-back in the step stopped the sequence, the step was stopped there already, so
        // its stop() must bear a second call.
        a->stop();
        currentStarted_ = false;
        ++current_;
        // A call-back stopped this sequence (or its target's actions).
        if (!target_) return true;
    }
    done_ = true;
    return true;
}

double Sequence::secondsUntilChange() const {
    // A step not begun yet starts with the next frame, taking its start values.
    if (done_ || !currentStarted_ || current_ >= actions_.size()) return 0;
    // Later steps change nothing before this one ends, so its answer holds for the whole sequence.
    return actions_[current_]->secondsUntilChange();
}

// --- Spawn ---

Spawn* Spawn::create(FiniteTimeAction* const* actions, std::size_t count) {
    auto* s = new Spawn();
    s->actions_.reserve(count);
    for (FiniteTimeAction* const* at = actions; at != actions + count; ++at) {
        FiniteTimeAction* a = *at;
        if (!a) continue;
        s->actions_.pushBack(a);
        s->duration_ = std::max(s->duration_, a->getDuration());
    }
    s->autorelease();
    return s;
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // One flag per part, in the order of actions_; a restart must clear them or finished parts
    // would be skipped.
    finished_.assign(actions_.size(), false);
    started_ = false;
}

void Spawn::stop() {
    if (started_)
        for (std::size_t i = 0; i < actions_.size(); ++i)
            if (!finished_[i]) actions_[i]->stop();
    started_ = false;
    Action::stop();
}

bool Spawn::step(float& dt) {
    if (done_) return true;
    if (!started_) {
        // Every part is started before any is stepped, so each sees the target as it was before
        // this frame's changes.
        started_ = true;
        for (FiniteTimeAction* a : actions_) a->startWithTarget(target_);
    }
    bool all = true;
    bool anyEnded = false;
    // With parts that have 0.2 s and 0.4 s left to run, a frame of 0.5 s leaves 0.3 s and 0.1 s;
    // the smaller, 0.1 s, is passed on.
    float left = dt;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        float d = dt;
        if (a->step(d)) {
            finished_[i] = true;
            a->stop();
            // What is left after the longest part is the spawn's leftover.
            left = anyEnded ? std::min(left, d) : d;
            anyEnded = true;
        } else {
            all = false;
        }
        // Checked after unfinished parts too: a part may stop the spawn without ending itself, and
        // the rest must not run on.
        if (!target_) return true;
    }
    if (!all) {
        dt = 0;
        return false;
    }
    if (anyEnded) dt = left;
    done_ = true;
    return true;
}

double Spawn::secondsUntilChange() const {
    if (done_ || !started_) return 0;
    double soonest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) soonest = std::min(soonest, actions_[i]->secondsUntilChange());
    return soonest;
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = new Repeat();
    r->inner_ = action;
    r->times_ = times;
    r->duration_ = action->getDuration() * static_cast<float>(times);
    r->autorelease();
    return r;
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    rounds_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

bool Repeat::step(float& dt) {
    if (done_) return true;
    // Several rounds may end in one frame: with an inner action of 0.1 s, a first frame of 0.25 s
    // runs two and puts 0.05 s into the third. With times_ at 0 the repeat finishes at once and dt
    // stays whole.
    while (rounds_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        if (!inner_->step(dt)) return false;
        inner_->stop();
        innerStarted_ = false;
        ++rounds_;
        // Once stopped there is no target, and another round would start the inner action on null.
        if (!target_) return true;
    }
    done_ = true;
    return true;
}

double Repeat::secondsUntilChange() const {
    return done_ || !innerStarted_ ? 0 : inner_->secondsUntilChange();
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    r->inner_ = action;
    r->autorelease();
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerStarted_ = false;
}

void RepeatForever::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

bool RepeatForever::step(float& dt) {
    if (!target_) return true;
    // A round of no duration uses up no dt, so without this test the loop would never leave the
    // frame.
    bool instant = inner_->getDuration() <= 0;
    for (;;) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        if (!inner_->step(dt)) return false;
        inner_->stop();
        innerStarted_ = false;
        if (!target_) return true;
        // Nothing left of this frame, or a round that takes no time: the
        // next round begins with the next frame.
        if (instant || dt <= 0) {
            dt = 0;
            return false;
        }
    }
}

double RepeatForever::secondsUntilChange() const {
    return innerStarted_ && target_ ? inner_->secondsUntilChange() : 0;
}

}  // namespace engine

// Base classes of actions.
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times and durations are floats: six frames of 1/60 s must end a
// 0.1 s step even when the float sum falls a hair short of 0.1.
constexpr double kRelativeTolerance = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() {
    target_ = nullptr;
}

bool ActionInstant::step(float&) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return true;
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

double ActionInterval::secondsLeft() const {
    return done_ ? 0.0 : std::max(0.0, static_cast<double>(duration_) - elapsed_);
}

bool ActionInterval::step(float& dt) {
    if (done_) return true;
    elapsed_ += dt;
    double duration = duration_;
    if (duration <= 0 || elapsed_ >= duration * (1.0 - kRelativeTolerance)) {
        // The leftover may be a hair below zero when the tolerance ended the
        // step; passing it on keeps the total time exact.
        dt = static_cast<float>(elapsed_ - duration);
        elapsed_ = duration;
        done_ = true;
        update(1.0f);
        return true;
    }
    dt = 0;
    update(static_cast<float>(std::clamp(elapsed_ / duration, 0.0, 1.0)));
    return false;
}

}  // namespace engine

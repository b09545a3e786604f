// Easing curves.
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner tween takes its start values here but is not stepped afterwards; update() alone
    // drives it.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

double ActionEase::secondsUntilChange() const {
    // The inner clock stands still, so only its being above 0 counts: 1.5 s into an eased wait of
    // 2 s the answer is 0.5 s.
    return inner_->secondsUntilChange() > 0 ? secondsLeft() : 0.0;
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* e = new EaseInOut();
    e->initWithAction(action);
    e->rate_ = rate;
    e->autorelease();
    return e;
}

float EaseInOut::ease(float t) const {
    t *= 2;
    // With rate_ 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    if (!action) return nullptr;
    auto* e = new EaseElasticOut();
    e->initWithAction(action);
    // ease() divides by the period, so it must be above 0.
    e->period_ = period > 0 ? period : 0.3f;
    e->autorelease();
    return e;
}

float EaseElasticOut::ease(float t) const {
    // The formula misses 1 at the end (about 1.0005 for period 0.3), so both ends are set
    // outright.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    float s = period_ / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period_) + 1;
}

}  // namespace engine

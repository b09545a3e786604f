// Percentage tweens.
#include "engine/actions/ProgressActions.h"

#include "engine/actions/PercentageTarget.h"
#include "engine/scene/Node.h"

namespace engine {

// Moves a bar's percentage in a straight line between two values. Starting looks up the target's
// PercentageTarget side, which each update then writes to; ProgressTo also reads its starting
// value there, while ProgressFromTo keeps the one given at creation.
ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->to_ = percent;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null for a null target or one without a percentage, and update() then does
    // nothing.
    bar_ = dynamic_cast<PercentageTarget*>(target);
    if (bar_) from_ = bar_->getPercentage();
}

void ProgressTo::update(float t) {
    if (target_ && bar_) bar_->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->from_ = fromPercent;
    a->to_ = toPercent;
    a->autorelease();
    return a;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = dynamic_cast<PercentageTarget*>(target);
}

void ProgressFromTo::update(float t) {
    if (target_ && bar_) bar_->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace engine

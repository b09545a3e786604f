// Tweens over time.
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Tweens that set a node's position, scale, rotation or opacity from a fraction t. The factories
// store the goal or the change, startWithTarget() reads the node's current value, and update()
// works from that stored start rather than from the previous frame, so rounding errors don't build
// up. A t above 1, as an overshooting ease gives, carries the value past its goal, except for
// opacity, which is clamped.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// Every factory: a new autoreleased action of the given length.
#define VELMORA_MAKE(Type, duration) \
    auto* a = new Type();            \
    a->initWithDuration(duration);   \
    a->autorelease()

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    VELMORA_MAKE(MoveBy, duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::reverse() const {
    // The new action undoes the offset from wherever the target is when it starts, not from this
    // action's end point.
    return MoveBy::create(duration_, -delta_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    VELMORA_MAKE(MoveTo, duration);
    a->end_ = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Must follow the base call, which fills start_: from (10, 0) to (30, 0) the offset becomes
    // (20, 0), and the inherited update() does the rest.
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    VELMORA_MAKE(ScaleTo, duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    VELMORA_MAKE(ScaleBy, duration);
    a->byX_ = scaleX;
    a->byY_ = scaleY;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The goal depends on the scale just read by the base call, so each start multiplies anew:
    // scale 3 with factor 2 ends at 6.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

ScaleBy* ScaleBy::reverse() const {
    return ScaleBy::create(duration_, 1.0f / byX_, 1.0f / byY_);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    VELMORA_MAKE(RotateTo, duration);
    a->end_ = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // Brings the difference within one turn, so that a single correction below is enough to reach
    // -180..180. From 350 to 10 it is -340, which becomes 20, and the node turns on to 370 instead
    // of back through 340 degrees.
    diff_ = std::fmod(diff_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    VELMORA_MAKE(RotateBy, duration);
    a->delta_ = deltaDegrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is kept whole, unlike in RotateTo, so a delta of 720 makes two full turns.
    if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(duration_, -delta_);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    VELMORA_MAKE(FadeTo, duration);
    a->to_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Rounds because the cast would cut off the fraction: halfway from 255 to 0 is 127.5, which
    // becomes 128.
    float v = std::round(lerp(from_, to_, t));
    // An overshooting ease can push the value outside 0..255, where converting a float to uint8_t
    // is undefined, so it is clamped first.
    target_->setOpacity(static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v));
}

FadeIn* FadeIn::create(float duration) {
    VELMORA_MAKE(FadeIn, duration);
    // Only the goal is set; the fade still begins at the target's opacity when it starts, not at
    // 0.
    a->to_ = 255;
    return a;
}

FadeOut* FadeOut::create(float duration) {
    VELMORA_MAKE(FadeOut, duration);
    a->to_ = 0;
    return a;
}

DelayTime* DelayTime::create(float duration) {
    VELMORA_MAKE(DelayTime, duration);
    return a;
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    VELMORA_MAKE(BezierTo, duration);
    a->config_ = config;
    return a;
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void BezierTo::update(float t) {
    if (!target_) return;
    float u = 1 - t;
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    Vec2 p = start_ * w0 + config_.controlPoint1 * w1 + config_.controlPoint2 * w2 + config_.endPosition * w3;
    target_->setPosition(p);
}

#undef VELMORA_MAKE

}  // namespace engine

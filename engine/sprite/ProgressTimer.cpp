// Bar progress indicators.
#include "engine/sprite/ProgressTimer.h"

#include <algorithm>

#include "engine/scene/Redraw.h"
#include "engine/sprite/Picture.h"
#include "engine/sprite/Quad.h"

namespace engine {

// Shows a part of a sprite's picture that depends on a percentage. The sprite is only a source:
// draw reads its frame, colour and opacity anew each time, while the content size is copied once
// in setSprite. The setters clamp their input, and visibleFraction turns midpoint, rate and
// percentage into the crop that Picture::draw applies.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (!p->init(sprite)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ProgressTimer::ProgressTimer() {
    anchor_ = Vec2(0.5f, 0.5f);
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    Redraw::request();
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    Redraw::request();
    midpoint_ = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    Redraw::request();
    rate_ = Vec2(std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float percent) {
    const float before = percent_;
    percent_ = percent == percent ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
    // A hidden bar (one that only times a screen) shows nothing; showing
    // it asks for its own redraw.
    if (percent_ != before && isVisible()) Redraw::request();
}

Rect ProgressTimer::visibleFraction() const {
    float alpha = percent_ / 100;
    // Each axis shows a span around the midpoint: the full picture for an
    // axis that does not change, alpha of it for one that does; a span that
    // would leave the picture is pushed back inside.
    float lo[2], hi[2];
    const float mid[2] = {midpoint_.x, midpoint_.y};
    const float rate[2] = {rate_.x, rate_.y};
    for (int i = 0; i < 2; ++i) {
        // At 25 percent and rate 1, half is 0.125, so midpoint 0.5 shows 0.375..0.625. Rate 0
        // gives half 0.5, the full axis.
        float half = ((1 - rate[i]) + alpha * rate[i]) / 2;
        lo[i] = mid[i] - half;
        hi[i] = mid[i] + half;
        // Midpoint 0 gives -0.125..0.125, which moves to 0..0.25 with its length kept.
        if (lo[i] < 0) {
            hi[i] -= lo[i];
            lo[i] = 0;
        }
        if (hi[i] > 1) {
            lo[i] -= hi[i] - 1;
            hi[i] = 1;
        }
        // The span is at most 1 long, so only rounding can leave a negative start here.
        lo[i] = std::max(0.0f, lo[i]);
    }
    return Rect(lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    // Zero percent draws nothing, even where a rate below 1 would leave a visible span.
    if (!sprite_ || percent_ <= 0) return;
    Picture pic = Picture::ofFrame(sprite_->getSpriteFrame());
    Size cs = getContentSize();
    Color3B c = getDisplayedColor();
    Color3B sc = sprite_->getColor();
    Color3B mixed(static_cast<uint8_t>(c.r * sc.r / 255), static_cast<uint8_t>(c.g * sc.g / 255),
                  static_cast<uint8_t>(c.b * sc.b / 255));
    uint8_t opacity = static_cast<uint8_t>(displayedOpacity * sprite_->getOpacity() / 255);
    pic.draw(queue, world, Rect(0, 0, cs.width, cs.height), vertexColor(mixed, opacity), visibleFraction());
}

}  // namespace engine

// A bar-type progress indicator that shows part of a sprite's picture.
#pragma once

#include "engine/actions/PercentageTarget.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"

namespace engine {

class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { BAR };

    // Shows sprite's picture (the sprite itself is not added as a child).
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    using Node::init;
    bool init(Sprite* sprite);

    void setType(Type type) {
        Redraw::request();
        type_ = type;
    }
    Type getType() const { return type_; }
    // The point the bar grows from, in 0..1 of the picture.
    void setMidpoint(const Vec2& midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    // How much each axis grows with the percentage: (1, 0) only x, (0, 1) only y.
    void setBarChangeRate(const Vec2& rate);
    Vec2 getBarChangeRate() const { return rate_; }
    // Clamped to 0..100.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percent_; }
    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    // The shown part, in 0..1 of the picture (y up).
    Rect visibleFraction() const;

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::BAR;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percent_ = 0;
};

}  // namespace engine

// A loading-bar widget: a picture shown from one side up to a percentage.
#pragma once

#include <string>

#include "engine/actions/PercentageTarget.h"
#include "engine/sprite/Picture.h"
#include "engine/ui/Widget.h"

namespace engine {

// Holds a picture, a fill percentage and a side to fill from. The percentage can also be driven
// through the PercentageTarget interface, which shares the same stored value.
class LoadingBar : public Widget, public PercentageTarget {
public:
    enum class Direction { LEFT, RIGHT };  // LEFT fills from the left edge

    static LoadingBar* create(const std::string& picture = "", float percent = 0);
    bool init() override;
    bool init(const std::string& picture, float percent);

    void loadTexture(const std::string& name);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) {
        Redraw::request();
        direction_ = d;
    }
    Direction getDirection() const { return direction_; }

    // Goes through setPercent(), so values from the interface are clamped and request a redraw
    // too.
    void setPercentage(float percent) override { setPercent(percent); }
    float getPercentage() const override { return percent_; }

    void setContentSize(const Size& size) override;
    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    Picture picture_;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
    // Set once a size comes from outside loadTexture(), and not cleared again.
    bool customSize_ = false;
    // True only while loadTexture() applies the picture's size.
    bool sizing_ = false;
};

}  // namespace engine

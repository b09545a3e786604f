// The drawing surface: frame size in pixels, design resolution, conversions.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

// The game's fit rule: with sx = W/480 and sy = H/800, a frame narrower than
// 480:800 gets 480 x H/sx, any other W/sy x 800. Never smaller than 480x800,
// always the frame's aspect ratio.
Size fitDesignSize(Size frame);

enum class ResolutionPolicy {
    // The whole design area, uniformly scaled to fit, centred in the frame.
    SHOW_ALL,
};

class View : public Ref {
public:
    // A view named title over a frame of frameSize pixels; the design
    // resolution starts equal to the frame.
    static View* create(const std::string& title, const Size& frameSize = Size(480, 800));

    void setTitle(const std::string& title) { title_ = title; }
    const std::string& getTitle() const { return title_; }
    // Pixels; a new size (a resized window) re-applies the policy.
    void setFrameSize(const Size& frameSize);
    const Size& getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Design units shown on screen and where they start.
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Pixels per design unit.
    float getScaleX() const { return scale_; }
    float getScaleY() const { return scale_; }
    // Where the design area lands in the frame, in pixels (y down).
    Rect getViewportRect() const { return viewport_; }
    // Frame pixel (origin top-left, y down) to design point (y up), and back.
    Vec2 convertToDesign(const Vec2& framePixel) const;
    Vec2 convertToFrame(const Vec2& designPoint) const;

private:
    View() = default;
    void applyPolicy();

    std::string title_;
    Size frame_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scale_ = 1;
    Rect viewport_;
};

}  // namespace engine

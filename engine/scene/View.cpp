// The drawing surface and the design-resolution fit.
#include "engine/scene/View.h"

#include <algorithm>

namespace engine {

// Dividing by the smaller ratio lets the other side only grow past its minimum. A 960x1200 frame
// has sx 2 and sy 1.5, so it takes the second return: 960 / 1.5 by 800, which is 640x800.
Size fitDesignSize(Size frame) {
    float sx = frame.width / 480.0f;
    float sy = frame.height / 800.0f;
    if (sx < sy) return Size(480.0f, frame.height / sx);
    return Size(frame.width / sy, 800.0f);
}

View* View::create(const std::string& title, const Size& frameSize) {
    View* view = new View();
    view->title_ = title;
    view->frame_ = frameSize;
    view->design_ = frameSize;
    view->applyPolicy();
    view->autorelease();
    return view;
}

void View::setFrameSize(const Size& frameSize) {
    frame_ = frameSize;
    applyPolicy();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = Size(width, height);
    policy_ = policy;
    applyPolicy();
}

void View::applyPolicy() {
    // convertToDesign divides by scale_, so an empty frame or design area falls back to 1 rather
    // than giving zero or infinity.
    if (design_.width <= 0 || design_.height <= 0 || frame_.width <= 0 || frame_.height <= 0) {
        scale_ = 1;
        viewport_ = Rect(0, 0, frame_.width, frame_.height);
        return;
    }
    // A 480x800 design in a 1080x1920 frame has ratios 2.25 and 2.4. Taking 2.25 gives a 1080x1800
    // area, with 60 pixels left above and below.
    scale_ = std::min(frame_.width / design_.width, frame_.height / design_.height);
    float w = design_.width * scale_, h = design_.height * scale_;
    viewport_ = Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

Vec2 View::convertToDesign(const Vec2& framePixel) const {
    // The viewport is centred, so its gap is the same at the top and bottom.
    float fromBottom = frame_.height - framePixel.y;
    return Vec2((framePixel.x - viewport_.origin.x) / scale_, (fromBottom - viewport_.origin.y) / scale_);
}

Vec2 View::convertToFrame(const Vec2& designPoint) const {
    return Vec2(designPoint.x * scale_ + viewport_.origin.x,
                frame_.height - (designPoint.y * scale_ + viewport_.origin.y));
}

}  // namespace engine

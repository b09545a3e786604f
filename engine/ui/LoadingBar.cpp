// Loading bars.
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/scene/Redraw.h"
#include "engine/sprite/Quad.h"

namespace engine {

// Shows the part of a picture that matches a percentage, growing from one side. The percentage is
// clamped when set, so draw can turn it straight into a crop fraction.
LoadingBar* LoadingBar::create(const std::string& picture, float percent) {
    auto* b = new LoadingBar();
    if (!b->init(picture, percent)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool LoadingBar::init() {
    return init("", 0);
}

bool LoadingBar::init(const std::string& picture, float percent) {
    if (!Widget::init()) return false;
    loadTexture(picture);
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(const std::string& name) {
    Redraw::request();
    picture_ = Picture::load(name);
    if (!customSize_) {
        sizing_ = true;
        setContentSize(picture_.size());
        sizing_ = false;
    }
}

void LoadingBar::setPercent(float percent) {
    // Compared after clamping, so going from 100 to 150 changes nothing and asks for no redraw.
    const float before = percent_;
    // NaN would otherwise survive the clamp.
    percent_ = percent == percent ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
    // Hidden, it shows nothing; showing it asks for its own redraw.
    if (percent_ != before && isVisible()) Redraw::request();
}

void LoadingBar::setContentSize(const Size& size) {
    // Sizes coming from loadTexture arrive with sizing_ set and don't count as custom.
    if (!sizing_) customSize_ = true;
    Widget::setContentSize(size);
}

void LoadingBar::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    if (percent_ <= 0) return;
    Size cs = getContentSize();
    float f = percent_ / 100;
    // The crop is in fractions of 1: at 25 percent, LEFT keeps x from 0 to 0.25 and the other
    // direction keeps 0.75 to 1. The box passed below stays the full content size.
    Rect crop = direction_ == Direction::LEFT ? Rect(0, 0, f, 1) : Rect(1 - f, 0, f, 1);
    picture_.draw(queue, world, Rect(0, 0, cs.width, cs.height),
                  vertexColor(getDisplayedColor(), displayedOpacity), crop);
}

}  // namespace engine

// Buttons.
#include "engine/ui/Button.h"

#include "engine/scene/Redraw.h"
#include "engine/sprite/Quad.h"

namespace engine {

// Draws a touchable widget as one of three pictures, picked afresh from its state on each draw.
// Creation runs init, which loads the pictures and turns touch on; a failed init deletes the
// object and gives null. The normal picture also sets the content size, until a size set from
// outside takes over.
Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto* b = new Button();
    if (!b->init(normal, pressed, disabled)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

Button::Button() {
    touchEnabled_ = true;
}

bool Button::init() {
    return init("", "", "");
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!Widget::init()) return false;
    loadTextures(normal, pressed, disabled);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& name) {
    Redraw::request();
    normal_ = Picture::load(name);
    if (!customSize_) {
        // The setContentSize override sees sizing_ and leaves customSize_ false, so a later normal
        // picture can still resize the button.
        sizing_ = true;
        setContentSize(normal_.size());
        sizing_ = false;
    }
}

void Button::loadTexturePressed(const std::string& name) {
    Redraw::request();
    pressed_ = Picture::load(name);
}

void Button::loadTextureDisabled(const std::string& name) {
    Redraw::request();
    disabled_ = Picture::load(name);
}

void Button::setContentSize(const Size& size) {
    if (!sizing_) customSize_ = true;
    Widget::setContentSize(size);
}

Button::State Button::getState() const {
    // This test comes first, so a highlighted button with bright off is DISABLED and gets no zoom.
    if (!enabled_ || !bright_) return State::DISABLED;
    return highlighted_ ? State::PRESSED : State::NORMAL;
}

const Picture& Button::currentPicture() const {
    switch (getState()) {
        case State::PRESSED:
            return pressed_.empty() ? normal_ : pressed_;
        case State::DISABLED:
            return disabled_.empty() ? normal_ : disabled_;
        case State::NORMAL:
            break;
    }
    return normal_;
}

float Button::getRendererScale() const {
    return getState() == State::PRESSED && pressedActionEnabled_ ? 1.0f + zoomScale_ : 1.0f;
}

void Button::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    const Picture& pic = currentPicture();
    Size cs = getContentSize();
    float s = getRendererScale();
    float w = cs.width * s, h = cs.height * s;
    // Half the difference goes on each side, keeping the centre fixed: 100 by 40 at scale 0.9 is
    // drawn 90 by 36 at (5, 2). The content size itself stays unchanged.
    Rect box((cs.width - w) / 2, (cs.height - h) / 2, w, h);
    pic.draw(queue, world, box, vertexColor(getDisplayedColor(), displayedOpacity));
}

}  // namespace engine

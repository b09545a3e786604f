// Bitmap-font text widgets.
#include "engine/ui/Text.h"

#include "engine/scene/Redraw.h"

namespace engine {

// Wraps a bitmap-font label as a widget. The label holds the text and font, and each change to
// either copies the label's new size to the widget, so its box keeps matching the text.
Text* Text::create(const std::string& text, const std::string& fnt) {
    auto* t = new Text();
    if (!t->init(text, fnt)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Text::init() {
    return init("", "");
}

bool Text::init(const std::string& text, const std::string& fnt) {
    if (!Widget::init()) return false;
    // Made only once the base init has succeeded; the setters and draw() use label_ without a null
    // check, so they need a completed init().
    label_ = Label::createWithBMFont(fnt, text);
    setContentSize(label_->getContentSize());
    return true;
}

void Text::setFntFile(const std::string& fnt) {
    Redraw::request();
    label_->setBMFontFilePath(fnt);
    setContentSize(label_->getContentSize());
}

void Text::setString(const std::string& text) {
    Redraw::request();
    label_->setString(text);
    setContentSize(label_->getContentSize());
}

void Text::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    // The label is not a child: it draws in this widget's space, with its colour.
    label_->setColor(getDisplayedColor());
    label_->draw(queue, world, displayedOpacity);
}

}  // namespace engine

// Picture widgets.
#include "engine/ui/ImageView.h"

#include "engine/scene/Redraw.h"
#include "engine/sprite/Quad.h"

namespace engine {

// Shows one named picture stretched over the widget's content size. Loading a picture also sets
// that size, until a size set from outside takes over; draw then reads whatever size is current.
ImageView* ImageView::create(const std::string& name) {
    auto* v = new ImageView();
    if (!v->init(name)) {
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

bool ImageView::init() {
    return init("");
}

bool ImageView::init(const std::string& name) {
    if (!Widget::init()) return false;
    loadTexture(name);
    return true;
}

void ImageView::loadTexture(const std::string& name) {
    Redraw::request();
    name_ = name;
    picture_ = Picture::load(name);
    if (!customSize_) {
        sizing_ = true;
        setContentSize(picture_.size());
        sizing_ = false;
    }
}

void ImageView::setContentSize(const Size& size) {
    // A call made outside loadTexture pins the size for good: nothing here clears customSize_, so
    // later pictures are stretched to it.
    if (!sizing_) customSize_ = true;
    Widget::setContentSize(size);
}

void ImageView::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    Size cs = getContentSize();
    picture_.draw(queue, world, Rect(0, 0, cs.width, cs.height),
                  vertexColor(getDisplayedColor(), displayedOpacity));
}

}  // namespace engine

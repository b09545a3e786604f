// Plain and solid-colour layers.
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"

namespace engine {

// Builds layers sized to the director's visible area and, for the coloured kind, draws that area
// as one untextured quad. The colour overloads all end in the initWithColor() that takes a size,
// which splits the colour into the node's colour and opacity; draw() joins them again from the
// displayed values. The view should be set first, as the default size is zero without one.
Layer* Layer::create() {
    Layer* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    if (!Node::init()) return false;
    // Makes the position mean the bottom-left corner, while the centre anchor set next remains the
    // point for scaling and turning.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

namespace {
// Autoreleases a freshly made layer, or frees it when its set-up failed.
LayerColor* finish(LayerColor* layer, bool ok) {
    if (!ok) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
}  // namespace

LayerColor* LayerColor::create() {
    LayerColor* l = new LayerColor();
    return finish(l, l->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* l = new LayerColor();
    return finish(l, l->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = new LayerColor();
    return finish(l, l->initWithColor(color, width, height));
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size visible = Director::getInstance().getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified name matters: a virtual init() call would reach LayerColor::init(), which
    // leads back here without end.
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(false);
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Replaces the visible size that Layer::init() has just set.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    if (displayedOpacity == 0) return;
    Color3B c = getDisplayedColor();
    Color4B fill(c.r, c.g, c.b, displayedOpacity);
    const Size& s = getContentSize();
    Vertex quad[4] = {{world.apply(Vec2(0, 0)), Vec2(0, 1), fill},
                      {world.apply(Vec2(s.width, 0)), Vec2(1, 1), fill},
                      {world.apply(Vec2(s.width, s.height)), Vec2(1, 0), fill},
                      {world.apply(Vec2(0, s.height)), Vec2(0, 0), fill}};
    queue.addQuad(nullptr, quad);
}

}  // namespace engine

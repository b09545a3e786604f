// Screen-sized container nodes: a plain layer and a solid-colour layer.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Placed by its bottom-left corner, as big as the visible area.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

// A layer that fills its rectangle with one colour. The colour's alpha is
// the layer's opacity; it does not fade the layer's children.
class LayerColor : public Layer {
public:
    // Transparent black, full visible size.
    static LayerColor* create();
    // color over the full visible size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

protected:
    LayerColor() = default;
};

}  // namespace engine

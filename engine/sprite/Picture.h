// A picture by name (sprite frame or file) that widgets draw stretched or cropped into a box.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/io/Texture.h"
#include "engine/math/Geometry.h"

namespace engine {

class RenderQueue;
class SpriteFrame;

struct Picture {
    RefPtr<Texture> texture;
    Rect rect;  // pixels in the texture, unrotated size
    bool rotated = false;
    Vec2 offset;  // trim offset, pixels, y up
    Size originalSize;

    // A sprite-frame name in the cache first, else a file through the
    // texture cache (placeholder when missing); empty for an empty name.
    static Picture load(const std::string& name);
    static Picture ofFrame(const SpriteFrame* frame);
    static Picture ofTexture(Texture* texture);

    bool empty() const { return !texture; }
    // The untrimmed size (0 x 0 when empty).
    Size size() const { return empty() ? Size() : originalSize; }
    // Draws the picture stretched over box (node space), keeping only the
    // part inside crop (fractions 0..1 of box, y up).
    void draw(RenderQueue& queue, const AffineTransform& world, const Rect& box, Color4B color,
              const Rect& crop = Rect(0, 0, 1, 1)) const;
};

}  // namespace engine

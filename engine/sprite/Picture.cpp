// Named pictures drawn into boxes, with cropping for progress bars.
#include "engine/sprite/Picture.h"

#include <algorithm>

#include "engine/io/Texture.h"
#include "engine/io/TextureCache.h"
#include "engine/sprite/Quad.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

// Turns a name, frame or texture into one texture region and draws it as a single quad, cut down
// to a crop. The loaders fill the same fields for both sources, with no trim for a plain texture,
// so draw treats them alike. draw works in fractions of the untrimmed picture and maps the kept
// span twice, to texture coordinates and to a place in the box.
Picture Picture::load(const std::string& name) {
    if (name.empty()) return Picture();
    if (SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) return ofFrame(f);
    return ofTexture(TextureCache::instance().addImage(name));
}

Picture Picture::ofFrame(const SpriteFrame* frame) {
    Picture p;
    if (!frame) return p;
    p.texture = frame->getTexture();
    p.rect = frame->getRect();
    p.rotated = frame->isRotated();
    p.offset = frame->getOffset();
    p.originalSize = frame->getOriginalSize();
    return p;
}

Picture Picture::ofTexture(Texture* texture) {
    Picture p;
    if (!texture) return p;
    p.texture = texture;
    p.originalSize = texture->contentSize();
    p.rect = Rect(Vec2(), p.originalSize);
    return p;
}

void Picture::draw(RenderQueue& queue, const AffineTransform& world, const Rect& box, Color4B color,
                   const Rect& crop) const {
    // These sizes are divisors below, so a zero or negative one ends the draw here.
    if (empty() || originalSize.width <= 0 || originalSize.height <= 0 || rect.size.width <= 0 ||
        rect.size.height <= 0)
        return;
    // Where the trimmed picture lies in the box, as fractions of the box.
    float fx0 = ((originalSize.width - rect.size.width) / 2 + offset.x) / originalSize.width;
    float fy0 = ((originalSize.height - rect.size.height) / 2 + offset.y) / originalSize.height;
    float fw = rect.size.width / originalSize.width, fh = rect.size.height / originalSize.height;
    // An original width of 100, a trimmed width of 60 and offset 10 give fx0 0.3 and fw 0.6; a
    // crop of 0..0.5 then keeps 0.3..0.5.
    float x0 = std::max(fx0, crop.minX()), x1 = std::min(fx0 + fw, crop.maxX());
    float y0 = std::max(fy0, crop.minY()), y1 = std::min(fy0 + fh, crop.maxY());
    // A crop that touches only the trimmed margin leaves nothing to draw.
    if (x1 <= x0 || y1 <= y0) return;
    QuadUv full = quadUvForRect(texture.get(), rect, rotated);
    // Texture coordinates are affine over the picture: interpolate the
    // corners at the kept fractions.
    auto uvAt = [&](float fx, float fy) {
        float u = (fx - fx0) / fw, v = (fy - fy0) / fh;  // 0..1 across the picture, v up
        // Blending corners instead of rectangle edges makes this work for rotated regions too.
        Vec2 bottom = full.corner[0] + (full.corner[1] - full.corner[0]) * u;
        Vec2 top = full.corner[3] + (full.corner[2] - full.corner[3]) * u;
        return bottom + (top - bottom) * v;
    };
    QuadUv uv;
    uv.corner[0] = uvAt(x0, y0);
    uv.corner[1] = uvAt(x1, y0);
    uv.corner[2] = uvAt(x1, y1);
    uv.corner[3] = uvAt(x0, y1);
    Rect r(box.minX() + x0 * box.size.width, box.minY() + y0 * box.size.height, (x1 - x0) * box.size.width,
           (y1 - y0) * box.size.height);
    emitQuad(queue, texture.get(), world, r, uv, color);
}

}  // namespace engine

// Textured quad helpers shared by sprites, labels, particles and skeletons.
#include "engine/sprite/Quad.h"

#include <utility>

#include "engine/io/Texture.h"
#include "engine/scene/RenderQueue.h"

namespace engine {

// Computes a quad's texture coordinates, mirrors them and sends the quad to the queue in world
// space. The functions share one corner order, so coordinate i must always belong to position i;
// changing the order in one place would twist the picture.
QuadUv quadUvForRect(const Texture* texture, const Rect& r, bool rotated) {
    // A missing or zero-sized texture divides by 1 instead of 0.
    float tw = texture && texture->pixelWidth() > 0 ? static_cast<float>(texture->pixelWidth()) : 1.0f;
    float th = texture && texture->pixelHeight() > 0 ? static_cast<float>(texture->pixelHeight()) : 1.0f;
    QuadUv uv;
    if (!rotated) {
        // v grows downwards, so the bottom corners take the larger value: y 10, height 20 in a 100
        // pixel texture gives t 0.1 and b 0.3.
        float l = r.minX() / tw, rt = r.maxX() / tw, t = r.minY() / th, b = r.maxY() / th;
        uv.corner[0] = Vec2(l, b);
        uv.corner[1] = Vec2(rt, b);
        uv.corner[2] = Vec2(rt, t);
        uv.corner[3] = Vec2(l, t);
    } else {
        // Stored turned clockwise: the picture's top-left is the stored
        // region's top-right, its bottom-left the region's top-left.
        float l = r.minX() / tw, rt = (r.minX() + r.size.height) / tw;
        float t = r.minY() / th, b = (r.minY() + r.size.width) / th;
        uv.corner[0] = Vec2(l, t);
        uv.corner[1] = Vec2(l, b);
        uv.corner[2] = Vec2(rt, b);
        uv.corner[3] = Vec2(rt, t);
    }
    return uv;
}

QuadUv flipQuadUv(const QuadUv& uv, bool flipX, bool flipY) {
    // Only coordinates are swapped, and corners are named as shown, so rotated regions need no
    // special case.
    QuadUv out = uv;
    if (flipX) {
        std::swap(out.corner[0], out.corner[1]);
        std::swap(out.corner[2], out.corner[3]);
    }
    if (flipY) {
        std::swap(out.corner[0], out.corner[3]);
        std::swap(out.corner[1], out.corner[2]);
    }
    return out;
}

void emitQuad(RenderQueue& queue, Texture* texture, const AffineTransform& world, const Rect& rect,
              const QuadUv& uv, Color4B color) {
    const Vec2 pos[4] = {Vec2(rect.minX(), rect.minY()), Vec2(rect.maxX(), rect.minY()),
                         Vec2(rect.maxX(), rect.maxY()), Vec2(rect.minX(), rect.maxY())};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i].position = world.apply(pos[i]);
        quad[i].uv = uv.corner[i];
        quad[i].color = color;
    }
    queue.addQuad(texture, quad);
}

Color4B vertexColor(Color3B c, uint8_t opacity) {
    // The colour channels are not multiplied by opacity, which travels only as alpha.
    return Color4B(c.r, c.g, c.b, opacity);
}

}  // namespace engine

// Building textured quads: texture coordinates of pixel rectangles and emission in world space.
#pragma once

#include "engine/math/Geometry.h"

namespace engine {

class RenderQueue;
class Texture;

// Texture coordinates of the four corners of a picture, in the order
// bottom-left, bottom-right, top-right, top-left of the picture as shown.
struct QuadUv {
    Vec2 corner[4];
};

// The coordinates of a pixel rectangle (from the texture's top-left) of
// texture; rotated: the picture is stored turned 90 degrees clockwise, so the
// rectangle occupies rect.height x rect.width pixels in the texture.
QuadUv quadUvForRect(const Texture* texture, const Rect& pixelRect, bool rotated);
// Mirrors the picture left-right and/or top-bottom.
QuadUv flipQuadUv(const QuadUv& uv, bool flipX, bool flipY);
// Appends rect (node space) with those coordinates, transformed by world,
// in one colour, to queue.
void emitQuad(RenderQueue& queue, Texture* texture, const AffineTransform& world, const Rect& rect,
              const QuadUv& uv, Color4B color);
// The vertex colour of a node: its displayed colour with its opacity.
Color4B vertexColor(Color3B color, uint8_t opacity);

}  // namespace engine

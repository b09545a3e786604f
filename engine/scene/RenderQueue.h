// What a frame draws, as a flat list of textured or coloured triangles in
// design space, filled by walking the node tree; renderers only replay it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

class Texture;  // engine/io/Texture.h; null means a solid colour

struct Vertex {
    Vec2 position;  // design space: origin bottom-left, y up
    Vec2 uv;        // 0..1 over the texture, v down (picture rows)
    Color4B color;  // multiplied with the texture; alpha is the opacity
};

// Consecutive triangles that share a texture and a clip rectangle.
struct RenderBatch {
    Texture* texture = nullptr;
    bool clipped = false;
    Rect clip;                     // design space, only when clipped
    std::vector<Vertex> vertices;  // three per triangle
};

// One addTriangles call: who drew it and where its vertices sit.
struct DrawItem {
    const void* owner = nullptr;    // the node drawing when it was added
    uint32_t batch = 0;             // index into batches()
    uint32_t first = 0, count = 0;  // its vertices in that batch
};

class RenderQueue {
public:
    // What is added from now on is drawn by owner (a node; damage tracking
    // matches a node's draws from frame to frame by it).
    void setOwner(const void* owner) { owner_ = owner; }
    // Appends triangles (count a multiple of three), merged into the last
    // batch when texture and clip match.
    void addTriangles(Texture* texture, const Vertex* vertices, std::size_t count);
    // Appends a quad given as bottom-left, bottom-right, top-right, top-left.
    void addQuad(Texture* texture, const Vertex quad[4]);
    // Everything drawn until the matching popClip is cut to rect (design
    // space); nested clips intersect.
    void pushClip(const Rect& rect);
    void popClip();
    const std::vector<RenderBatch>& batches() const { return batches_; }
    const std::vector<DrawItem>& items() const { return items_; }
    // Empties the queue; the vertex memory is kept for the next frame's batches.
    void clear();

private:
    std::vector<RenderBatch> batches_;
    std::vector<std::vector<Vertex>> spareVertices_;  // emptied, capacity kept
    std::vector<Rect> clips_;
    std::vector<DrawItem> items_;
    const void* owner_ = nullptr;
};

}  // namespace engine

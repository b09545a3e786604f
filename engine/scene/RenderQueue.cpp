// The flat triangle list a frame draws.
#include "engine/scene/RenderQueue.h"

#include <algorithm>

namespace engine {

void RenderQueue::addTriangles(Texture* texture, const Vertex* vertices, std::size_t count) {
    // Vertices beyond the last whole triangle are dropped: a count of 7 adds 6, while a count of 2
    // becomes 0 and returns before any batch or item is made.
    count -= count % 3;
    if (count == 0) return;
    bool clipped = !clips_.empty();
    Rect clip = clipped ? clips_.back() : Rect();
    // Only the last batch is a candidate, which keeps the draw order: textures A, B, A give three
    // batches, since joining the two A runs would move one of them across B.
    bool merge = !batches_.empty() && batches_.back().texture == texture &&
                 batches_.back().clipped == clipped && (!clipped || batches_.back().clip == clip);
    if (!merge) {
        batches_.emplace_back();
        if (!spareVertices_.empty()) {
            batches_.back().vertices = std::move(spareVertices_.back());
            spareVertices_.pop_back();
        }
        batches_.back().texture = texture;
        batches_.back().clipped = clipped;
        batches_.back().clip = clip;
    }
    auto& out = batches_.back().vertices;
    // Recorded before the insert, while the batch's size is still the index of the first vertex
    // about to be added.
    items_.push_back({owner_, static_cast<uint32_t>(batches_.size() - 1), static_cast<uint32_t>(out.size()),
                      static_cast<uint32_t>(count)});
    out.insert(out.end(), vertices, vertices + count);
}

void RenderQueue::addQuad(Texture* texture, const Vertex quad[4]) {
    // Both triangles share the diagonal from corner 0 to corner 2.
    const Vertex tris[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
    addTriangles(texture, tris, 6);
}

void RenderQueue::pushClip(const Rect& rect) {
    if (clips_.empty()) {
        clips_.push_back(rect);
        return;
    }
    const Rect& outer = clips_.back();
    float x0 = std::max(outer.minX(), rect.minX()), y0 = std::max(outer.minY(), rect.minY());
    float x1 = std::min(outer.maxX(), rect.maxX()), y1 = std::min(outer.maxY(), rect.maxY());
    // Disjoint clips leave an empty rectangle: nothing inside is shown.
    clips_.push_back(Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
}

void RenderQueue::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void RenderQueue::clear() {
    // The vertex arrays are moved out before the batches are destroyed, because destroying them in
    // place would free the capacity that addTriangles picks up again.
    for (RenderBatch& batch : batches_) {
        batch.vertices.clear();
        spareVertices_.push_back(std::move(batch.vertices));
    }
    batches_.clear();
    clips_.clear();
    items_.clear();
    owner_ = nullptr;
}

}  // namespace engine

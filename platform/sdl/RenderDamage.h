// Which parts of the picture may differ between two frames: this frame's
// render queue compared with the last one's, draw by draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/RenderQueue.h"

namespace velmora::desktop {

// A draw is matched with the last frame's by its node and its place among
// that node's draws. Pixels outside the returned areas are drawn by the same
// draws, with the same vertices, texture and clip, in the same order as in
// the last frame, so they come out the same.
using engine::Rect;
using engine::RenderQueue;

class RenderDamage {
public:
    // Compares queue with the queue of the last call and remembers it.
    void update(const RenderQueue& queue);
    // True when there was nothing to compare with (the first frame, or after
    // reset): everything must be drawn.
    bool full() const { return full_; }
    // Design-space areas (already cut to their clips) of the draws that
    // appeared, disappeared, changed or moved in the drawing order: their
    // old and their new places. Empty when nothing changed.
    const std::vector<Rect>& rects() const { return rects_; }
    // Whether the queue's item (index into items()) is drawn exactly as in
    // the last frame: worth keeping what is made for it.
    bool unchanged(std::size_t item) const { return item < unchanged_.size() && unchanged_[item]; }
    // How many of the first draws are the last frame's first draws, each
    // unchanged and in its place: what they drew is drawn again the same.
    std::size_t samePrefix() const { return samePrefix_; }
    // Frames the item has been drawn unchanged before this one (0: new or
    // changed).
    uint32_t age(std::size_t item) const { return item < ages_.size() ? ages_[item] : 0; }
    // Forgets the last frame: the next update is full.
    void reset();

private:
    struct Draw {
        const void* owner;
        const engine::Texture* texture;
        uint64_t serial;
        bool clipped;
        Rect clip;
        uint32_t first, count;  // in the vertex copy
        Rect bounds;
        bool visible;
        uint32_t age;
    };
    // A draw's node and its place among that node's draws.
    struct Slot {
        const void* owner;
        uint32_t ordinal;
        uint32_t index;  // into the frame's draws
    };
    static constexpr uint32_t kNone = 0xffffffffu;
    bool sameDraw(const Draw& now, const Draw& before) const;
    void add(const Draw& d);

    std::vector<Draw> last_, now_;
    std::vector<engine::Vertex> lastVertices_, nowVertices_;
    std::vector<Slot> lastSlots_, nowSlots_;
    std::vector<uint32_t> matchOf_;
    std::vector<bool> matched_;
    std::vector<bool> unchanged_;
    std::vector<uint32_t> ages_;
    std::size_t samePrefix_ = 0;
    std::vector<Rect> rects_;
    bool full_ = true;
    bool hasLast_ = false;
};

}  // namespace velmora::desktop

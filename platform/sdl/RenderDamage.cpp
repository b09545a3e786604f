// Frame-to-frame comparison of render queues.
#include "platform/sdl/RenderDamage.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/io/Texture.h"

namespace velmora::desktop {

namespace {

// Each update copies the queue's draws and vertices, pairs them with the last frame's through two
// sorted slot lists, and turns the differences into rectangles, flags and ages. The copies are
// then swapped into the last_ members for the next call, so the queue itself need not outlive
// update. Until something has been remembered, there is no pairing and the frame counts as full.
static_assert(sizeof(engine::Vertex) == 20, "vertices are compared as bytes");

// The smallest rectangle around the vertices, cut to the clip; false when
// nothing of it can show.
bool boundsOf(const engine::Vertex* v, std::size_t n, bool clipped, const Rect& clip, Rect& out) {
    if (n == 0) return false;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (std::size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    if (clipped) {
        x0 = std::max(x0, clip.minX()), x1 = std::min(x1, clip.maxX());
        y0 = std::max(y0, clip.minY()), y1 = std::min(y1, clip.maxY());
    }
    // A clip that misses the vertices leaves the edges crossed: x 10..30 cut to 40..60 gives x0 =
    // 40, x1 = 30. The negated tests also turn down NaN edges.
    if (!(x1 > x0) || !(y1 > y0)) return false;
    out = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

}  // namespace

// Leaves full_, the rectangles and the ages of the latest update as they are; the effect shows at
// the next update.
void RenderDamage::reset() {
    hasLast_ = false;
    last_.clear();
    lastVertices_.clear();
    lastSlots_.clear();
}

bool RenderDamage::sameDraw(const Draw& now, const Draw& before) const {
    // The serial is compared beside the pointer because a new texture can sit at a freed one's
    // address. Equal counts are also what lets the memcmp below use one length.
    if (now.texture != before.texture || now.serial != before.serial || now.clipped != before.clipped ||
        now.count != before.count)
        return false;
    if (now.clipped && !(now.clip == before.clip)) return false;
    // Comparing bytes can only err towards redrawing: 0.0 and -0.0 count as different.
    return std::memcmp(&nowVertices_[now.first], &lastVertices_[before.first],
                       now.count * sizeof(engine::Vertex)) == 0;
}

void RenderDamage::add(const Draw& d) {
    if (d.visible) rects_.push_back(d.bounds);
}

void RenderDamage::update(const RenderQueue& queue) {
    rects_.clear();
    now_.clear();
    nowVertices_.clear();
    nowSlots_.clear();
    const auto& batches = queue.batches();
    for (const engine::DrawItem& item : queue.items()) {
        const engine::RenderBatch& batch = batches[item.batch];
        const engine::Vertex* v = batch.vertices.data() + item.first;
        Draw d{item.owner,
               batch.texture,
               batch.texture ? batch.texture->serial() : 0,
               batch.clipped,
               batch.clip,
               static_cast<uint32_t>(nowVertices_.size()),
               item.count,
               Rect(),
               false,
               0};
        d.visible = boundsOf(v, item.count, batch.clipped, batch.clip, d.bounds);
        // Must follow the making of d, whose first is the size before this copy: with 6 vertices
        // stored, the next draw starts at 6.
        nowVertices_.insert(nowVertices_.end(), v, v + item.count);
        nowSlots_.push_back({item.owner, 0, static_cast<uint32_t>(now_.size())});
        now_.push_back(d);
    }
    // By node, each node's draws in their order: their place among them.
    std::sort(nowSlots_.begin(), nowSlots_.end(), [](const Slot& a, const Slot& b) {
        // std::less orders unrelated pointers consistently, which a plain < does not promise.
        return a.owner != b.owner ? std::less<const void*>()(a.owner, b.owner) : a.index < b.index;
    });
    // Owners A, B, A at draws 0, 1, 2 sort to A0, A2, B1 and get ordinals 0, 1, 0.
    for (std::size_t i = 1; i < nowSlots_.size(); ++i)
        if (nowSlots_[i].owner == nowSlots_[i - 1].owner) nowSlots_[i].ordinal = nowSlots_[i - 1].ordinal + 1;

    full_ = !hasLast_;
    unchanged_.assign(now_.size(), false);
    ages_.assign(now_.size(), 0);
    samePrefix_ = 0;
    if (!full_) {
        // Each draw's match in the last frame, by node and place: both
        // lists are in that order.
        matchOf_.assign(now_.size(), kNone);
        matched_.assign(last_.size(), false);
        auto before = [](const Slot& a, const Slot& b) {
            return a.owner != b.owner ? std::less<const void*>()(a.owner, b.owner) : a.ordinal < b.ordinal;
        };
        // Steps past the smaller slot until both agree; a slot in one list only keeps kNone or
        // stays unmatched, meaning appeared or disappeared.
        for (std::size_t i = 0, j = 0; i < nowSlots_.size() && j < lastSlots_.size();) {
            if (before(nowSlots_[i], lastSlots_[j])) {
                ++i;
            } else if (before(lastSlots_[j], nowSlots_[i])) {
                ++j;
            } else {
                matchOf_[nowSlots_[i].index] = lastSlots_[j].index;
                matched_[lastSlots_[j].index] = true;
                ++i, ++j;
            }
        }
        // The last frame's index of the latest matched draw so far: a draw
        // found earlier than that has changed places with one drawn before it.
        long latest = -1;
        for (std::size_t k = 0; k < now_.size(); ++k) {
            const Draw& d = now_[k];
            if (matchOf_[k] == kNone) {
                add(d);
                continue;
            }
            const Draw& old = last_[matchOf_[k]];
            unchanged_[k] = sameDraw(d, old);
            // The age is also written into now_, which becomes last_ below, so the count carries
            // on from frame to frame.
            if (unchanged_[k]) ages_[k] = now_[k].age = old.age + 1;
            if (!unchanged_[k]) {
                // The old place must be repainted too, or what the draw left there would stay.
                add(old);
                add(d);
            } else if (static_cast<long>(matchOf_[k]) < latest) {
                // With A, B last time and B, A now, B sets latest to 1 and A, found at 0, is
                // added. One of the two is enough, since their overlap lies inside it.
                add(d);
            }
            latest = std::max(latest, static_cast<long>(matchOf_[k]));
        }
        for (std::size_t i = 0; i < last_.size(); ++i)
            if (!matched_[i]) add(last_[i]);
        // Last A, B, C and now A, B, X, C gives 2: C is unchanged but no longer in its place.
        while (samePrefix_ < now_.size() && matchOf_[samePrefix_] == samePrefix_ && unchanged_[samePrefix_])
            ++samePrefix_;
    }

    // Swapping keeps the old buffers' memory for the next update, which clears them before
    // filling.
    std::swap(last_, now_);
    std::swap(lastVertices_, nowVertices_);
    std::swap(lastSlots_, nowSlots_);
    hasLast_ = true;
}

}  // namespace velmora::desktop

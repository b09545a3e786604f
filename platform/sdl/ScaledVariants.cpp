// Scaled copies of pictures for the software renderer.
#include "platform/sdl/ScaledVariants.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/io/Texture.h"

namespace velmora::desktop {

namespace {
// Sizes seen once are remembered this many frames before they are forgotten.
constexpr uint64_t kSightingFrames = 60;
// Number of entries, textures included, at which find sweeps before adding one. It is no hard
// limit, since the sweep keeps recent sightings.
constexpr std::size_t kMaxSightings = 4096;
}  // namespace

bool ScaledVariants::Key::operator==(const Key& o) const {
    return owner == o.owner && w == o.w && h == o.h && rgba == o.rgba &&
           std::memcmp(geometry, o.geometry, sizeof geometry) == 0;
}

std::size_t ScaledVariants::KeyHash::operator()(const Key& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.owner);
    for (double g : k.geometry) {
        uint64_t bits = 0;
        std::memcpy(&bits, &g, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
    }
    for (uint64_t v : {uint64_t(uint32_t(k.w)), uint64_t(uint32_t(k.h)), uint64_t(k.rgba)})
        h = (h ^ v) * 0x100000001b3ull;
    return static_cast<std::size_t>(h ^ h >> 29);
}

ScaledVariants::ScaledVariants(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {}

ScaledVariants::~ScaledVariants() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

ScaledVariants::Variant ScaledVariants::find(const void* owner, const engine::Texture& picture,
                                             const PictureQuad& q, const SDL_Rect& area, Keep keep) {
    const SDL_Color& c = q.color;
    const uint32_t rgba = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
    Key key{owner,
            {q.ax - area.x, q.ay - area.y, q.e1x, q.e1y, q.e2x, q.e2y, q.ua, q.va, q.ub, q.vb, q.ud, q.vd},
            area.w,
            area.h,
            rgba};
    // What changes every frame has no variant worth looking for.
    if (keep == Keep::Never) return {};
    auto it = entries_.find(key);
    if (it == entries_.end() && keep == Keep::Now)
        it = entries_.emplace(key, Entry{nullptr, false, 0, 0}).first;
    if (it == entries_.end()) {
        // Full of passing sizes (things that move by fractions of a pixel):
        // this one is not remembered until the next sweep.
        if (entries_.size() >= kMaxSightings) return {};
        entries_.emplace(key, Entry{nullptr, false, frame_, 0});
        return {};
    }
    Entry& e = it->second;
    if (!e.texture) {
        if (keep == Keep::SeenTwice && e.lastFrame == frame_)
            return {};  // twice in one frame is one sighting
        Variant made = make(picture, q, area);
        if (!made.texture) return {};
        e.texture = made.texture;
        e.opaque = made.opaque;
        e.bytes = static_cast<std::size_t>(area.w) * area.h * 4;
        bytes_ += e.bytes;
        e.lastFrame = frame_;
        if (bytes_ > budget_) evict();
        return entries_.count(key) ? made : Variant{};
    }
    e.lastFrame = frame_;
    return {e.texture, e.opaque};
}

ScaledVariants::Variant ScaledVariants::make(const engine::Texture& picture, const PictureQuad& q,
                                             const SDL_Rect& area) {
    const auto& px = picture.pixels();
    if (area.w <= 0 || area.h <= 0 ||
        px.size() < static_cast<std::size_t>(picture.pixelWidth()) * picture.pixelHeight() * 4)
        return {};
    scratch_.resize(static_cast<std::size_t>(area.w) * area.h);
    const bool opaque = resamplePicture(picture, q, area, scratch_.data());
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
    if (!t) return {};
    SDL_UpdateTexture(t, nullptr, scratch_.data(), area.w * 4);
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return {t, opaque};
}

void ScaledVariants::nextFrame() {
    // Now and then, the sightings that did not come back.
    if (++frame_ % kSightingFrames != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();)
        it = !it->second.texture && it->second.lastFrame + kSightingFrames < frame_ ? entries_.erase(it)
                                                                                    : std::next(it);
}

void ScaledVariants::evict() {
    // The least recently used variants until half the budget is free again.
    std::vector<std::pair<uint64_t, Key>> made;
    // What this frame has drawn stays; the budget may be exceeded for it.
    for (const auto& [key, e] : entries_)
        if (e.texture && e.lastFrame < frame_) made.push_back({e.lastFrame, key});
    std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [frame, key] : made) {
        if (bytes_ <= budget_ / 2) break;
        auto it = entries_.find(key);
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

// Owners are compared by address, so this has to run before the address serves another picture,
// which would otherwise match the old variants. Sightings are dropped too.
void ScaledVariants::forget(const void* owner) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.owner != owner) {
            ++it;
            continue;
        }
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes;
        }
        it = entries_.erase(it);
    }
}

}  // namespace velmora::desktop

// Scaled copies of pictures for the software renderer.
#include "platform/sdl/ScaledVariants.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/io/Texture.h"

namespace velmora::desktop {

namespace {
// Sizes seen once are remembered this many frames before they are forgotten.
constexpr uint64_t kSightingFrames = 120;
// Number of entries, textures included, at which find sweeps before adding one. It is no hard
// limit, since the sweep keeps recent sightings.
constexpr std::size_t kMaxSightings = 4096;
}  // namespace

std::size_t ScaledVariants::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.owner);
    // Takes in every field that operator== compares, so each size and tint of a picture hashes on
    // its own.
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, static_cast<int>(k.rgba)})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

ScaledVariants::ScaledVariants(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {}

ScaledVariants::~ScaledVariants() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

// A key goes through three stages: the first call records a sighting and returns null, a call in a
// later frame makes the texture, and calls after that return it. On null the caller has to draw
// the picture another way.
SDL_Texture* ScaledVariants::find(const void* owner, const engine::Texture& picture, const SDL_Rect& source,
                                  int w, int h, SDL_Color color) {
    // One byte per channel, red on top: (255, 128, 0, 255) becomes 0xFF8000FF.
    const uint32_t rgba =
        uint32_t(color.r) << 24 | uint32_t(color.g) << 16 | uint32_t(color.b) << 8 | color.a;
    Key key{owner, source.x, source.y, source.w, source.h, w, h, rgba};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (entries_.size() >= kMaxSightings) evict();
        entries_.emplace(key, Entry{nullptr, frame_, 0});
        return nullptr;
    }
    Entry& e = it->second;
    if (!e.texture) {
        if (e.lastFrame == frame_) return nullptr;  // twice in one frame is still one sighting
        e.texture = make(picture, source, w, h, color);
        // The entry stays a sighting with its old frame number, so the next call tries again until
        // a sweep drops it.
        if (!e.texture) return nullptr;
        e.bytes = static_cast<std::size_t>(w) * h * 4;
        bytes_ += e.bytes;
        e.lastFrame = frame_;
        if (bytes_ > budget_) evict();
        // lastFrame was set before evict, which spares textures of the current frame. The key is
        // looked up again because e would dangle if its entry had been erased.
        return entries_.count(key) ? e.texture : nullptr;
    }
    e.lastFrame = frame_;
    return e.texture;
}

SDL_Texture* ScaledVariants::make(const engine::Texture& picture, const SDL_Rect& source, int w, int h,
                                  SDL_Color color) {
    const int pw = picture.pixelWidth();
    const auto& px = picture.pixels();
    // Guards the reads below against a picture whose pixels are absent or too short. source itself
    // must lie inside the picture.
    if (w <= 0 || h <= 0 || px.size() < static_cast<std::size_t>(pw) * picture.pixelHeight() * 4)
        return nullptr;
    std::vector<uint32_t> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // The texel under the centre of each pixel.
        const int ty = source.y + static_cast<int>((static_cast<int64_t>(2 * y + 1) * source.h) / (2 * h));
        const uint8_t* row = &px[static_cast<std::size_t>(ty) * pw * 4];
        for (int x = 0; x < w; ++x) {
            // Shrinking 4 texels to 2 pixels picks texels 1 and 3, from 1*4/4 and 3*4/4. The
            // result stays below source.w, and 64 bits keep the product from overflowing.
            const int tx =
                source.x + static_cast<int>((static_cast<int64_t>(2 * x + 1) * source.w) / (2 * w));
            const uint8_t* p = row + static_cast<std::size_t>(tx) * 4;
            // As SDL modulates: each channel times the colour's, over 255.
            const uint32_t r = p[0] * color.r / 255u, g = p[1] * color.g / 255u, b = p[2] * color.b / 255u,
                           a = p[3] * color.a / 255u;
            out[static_cast<std::size_t>(y) * w + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, out.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Sightings go by age alone: at frame 200 one last seen in frame 79 is dropped, one from frame 80
// stays.
void ScaledVariants::evict() {
    // Sightings that did not come back, then the least recently used
    // variants until half the budget is free again.
    for (auto it = entries_.begin(); it != entries_.end();)
        it = !it->second.texture && it->second.lastFrame + kSightingFrames < frame_ ? entries_.erase(it)
                                                                                    : std::next(it);
    if (bytes_ <= budget_) return;
    // Holds copies of the keys, since entries are erased while this list is walked.
    std::vector<std::pair<uint64_t, Key>> made;
    // What this frame has drawn stays; the budget may be exceeded for it.
    for (const auto& [key, e] : entries_)
        if (e.texture && e.lastFrame < frame_) made.push_back({e.lastFrame, key});
    std::sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [frame, key] : made) {
        // Stopping at half the budget leaves room for new variants, so the next few do not each
        // start another eviction.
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

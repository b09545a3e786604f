// Pictures the software renderer shows at another size than their own, or
// tinted or translucent, kept already scaled and tinted: SDL's software
// renderer blends a scaled or modulated copy pixel by pixel in generic
// code, a plain one in its fast blitters.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {
class Texture;
}

namespace velmora::desktop {

// Main thread only; owned by one SDL renderer and destroyed before it.
class ScaledVariants {
public:
    ScaledVariants(SDL_Renderer* renderer, std::size_t budgetBytes);
    ~ScaledVariants();
    ScaledVariants(const ScaledVariants&) = delete;
    ScaledVariants& operator=(const ScaledVariants&) = delete;

    // The source texels of picture (uploaded under owner) scaled to w x h,
    // each pixel showing the texel under its centre, multiplied by color, in
    // ARGB8888 with straight alpha; null when this size and colour were not
    // asked for in an earlier frame (what changes every frame, as in a zoom
    // or a fade, is not worth keeping) or the picture cannot be read.
    SDL_Texture* find(const void* owner, const engine::Texture& picture, const SDL_Rect& source, int w, int h,
                      SDL_Color color);
    // Frames are counted to tell sizes that stay from passing ones.
    void nextFrame() { ++frame_; }
    // Drops every variant of owner (its picture is gone).
    void forget(const void* owner);
    std::size_t bytes() const { return bytes_; }

private:
    struct Key {
        const void* owner;
        int sx, sy, sw, sh, w, h;
        uint32_t rgba;
        bool operator==(const Key& o) const {
            return owner == o.owner && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh && w == o.w &&
                   h == o.h && rgba == o.rgba;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: seen once, not made yet
        uint64_t lastFrame = 0;
        std::size_t bytes = 0;
    };
    SDL_Texture* make(const engine::Texture& picture, const SDL_Rect& source, int w, int h, SDL_Color color);
    void evict();

    SDL_Renderer* renderer_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    uint64_t frame_ = 1;
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace velmora::desktop

// Pictures the software renderer shows at another size than their own,
// turned, tinted or translucent, kept already resampled and tinted, so the
// next frames copy them 1:1 in SDL's fast blitters.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/PictureQuad.h"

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

    struct Variant {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel of it
    };
    // The pixels of area (output pixels) that quad shows of picture
    // (uploaded under owner), resampled as resamplePicture does, as a
    // texture of area's size; no texture when this quad, colour and area
    // were not asked for in an earlier frame (what changes every frame, as
    // in a zoom or a fade, is not worth keeping) or it cannot be made. The
    // same quad moved by whole pixels together with its area is the same
    // variant.
    // keep says when a missing variant is made: on the second frame that
    // asks, at once (the caller knows the draw stays), or never (it
    // changes every frame; nothing is looked up either).
    enum class Keep { SeenTwice, Now, Never };
    Variant find(const void* owner, const engine::Texture& picture, const PictureQuad& quad,
                 const SDL_Rect& area, Keep keep = Keep::SeenTwice);
    // Frames are counted to tell sizes that stay from passing ones.
    void nextFrame();
    // Drops every variant of owner (its picture is gone).
    void forget(const void* owner);
    std::size_t bytes() const { return bytes_; }

private:
    struct Key {
        const void* owner;
        double geometry[12];  // the quad with area's corner as origin
        int w, h;
        uint32_t rgba;
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: seen once, not made yet
        bool opaque = false;
        uint64_t lastFrame = 0;
        std::size_t bytes = 0;
    };
    Variant make(const engine::Texture& picture, const PictureQuad& quad, const SDL_Rect& area);
    void evict();

    SDL_Renderer* renderer_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    uint64_t frame_ = 1;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::vector<uint32_t> scratch_;
};

}  // namespace velmora::desktop

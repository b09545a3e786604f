// A window-less drawing target: SDL's software renderer on a memory surface.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::desktop {

// Needs no display and no SDL_Init(SDL_INIT_VIDEO): screenshots and tests.
class OffscreenCanvas {
public:
    // Nothing (with error set) when SDL cannot make the surface or renderer.
    // ARGB8888 is the format SDL's software blitters are fast for; pixels()
    // converts when read.
    static std::unique_ptr<OffscreenCanvas> create(int width, int height, std::string& error,
                                                   Uint32 format = SDL_PIXELFORMAT_ARGB8888);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // What has been drawn so far, RGBA8 rows top first.
    std::vector<uint8_t> pixels() const;

private:
    OffscreenCanvas() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace velmora::desktop

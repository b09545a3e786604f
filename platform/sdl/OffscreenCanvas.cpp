// Software-rendered memory surface for off-screen frames.
#include "platform/sdl/OffscreenCanvas.h"

#include "platform/sdl/SdlRenderer.h"

namespace velmora::desktop {

// The object is built first and filled step by step, so a failure return lets its destructor
// release whatever was made up to then.
std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(int width, int height, std::string& error,
                                                         Uint32 format) {
    std::unique_ptr<OffscreenCanvas> c(new OffscreenCanvas());
    c->width_ = width;
    c->height_ = height;
    c->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!c->surface_) {
        error = std::string("cannot create a ") + std::to_string(width) + "x" + std::to_string(height) +
                " off-screen surface: " + SDL_GetError();
        return nullptr;
    }
    // The renderer draws straight into surface_, which must therefore outlive it.
    c->renderer_ = SDL_CreateSoftwareRenderer(c->surface_);
    if (!c->renderer_) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return c;
}

OffscreenCanvas::~OffscreenCanvas() {
    // The renderer goes first because it still refers to the surface. Either pointer may be null
    // after a failed create().
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::vector<uint8_t> OffscreenCanvas::pixels() const {
    return readRgba(renderer_, width_, height_);
}

}  // namespace velmora::desktop

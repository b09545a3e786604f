// Replays the engine's RenderQueue through SDL_RenderGeometry.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/RenderQueue.h"
#include "platform/sdl/PixelMapping.h"
#include "platform/sdl/ScreenRect.h"

namespace velmora::desktop {

// Draws design-space triangles on an SDL_Renderer (window or software).
// Textures are uploaded the first time they are drawn and stay on the
// texture (Texture::setRendererHandle) until it or this renderer dies.
// Main thread only.
class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setMapping(const PixelMapping& mapping) { mapping_ = mapping; }
    const PixelMapping& mapping() const { return mapping_; }

    // Fills the whole output (bars included) with black and the frame area
    // with background.
    void beginFrame(engine::Color4B background = {0, 0, 0, 255});
    // Draws every batch in order; batches with the same texture and clip are
    // sent to SDL together.
    void render(const std::vector<engine::RenderBatch>& batches);
    void render(const engine::RenderQueue& queue) { render(queue.batches()); }
    // Shows the frame (window renderers only).
    void present();

    // On SDL's software renderer, unturned quads are copied (or filled) as
    // rectangles and textures are kept in the output's own pixel format;
    // Triangles sends everything through SDL_RenderGeometry as before
    // (benchmarks compare the two). Set before the first draw.
    enum class SoftwarePath { Fast, Triangles };
    void setSoftwarePath(SoftwarePath path) { fast_ = path == SoftwarePath::Fast; }

    // Number of SDL draw calls in the last render (benchmarks, --stats).
    int lastDrawCalls() const { return drawCalls_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    struct Shared;  // state the uploaded textures keep to release themselves

private:
    SDL_Texture* textureFor(engine::Texture* texture);
    void flush(engine::Texture* texture, const SDL_Rect* clip);
    // Copies (or fills, without a texture) one unturned rectangle.
    void copyRect(engine::Texture* texture, const ScreenRect& rect, const SDL_Rect& clip);

    SDL_Renderer* renderer_;
    std::shared_ptr<Shared> shared_;
    PixelMapping mapping_;
    std::vector<SDL_Vertex> scratch_;
    int drawCalls_ = 0;
    std::vector<uint8_t> convertScratch_;
    bool software_ = false;
    bool fast_ = true;
};

// Reads the renderer's output as straight RGBA8 rows, top first.
std::vector<uint8_t> readRgba(SDL_Renderer* renderer, int width, int height);

}  // namespace velmora::desktop

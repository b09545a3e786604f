// Replays the engine's RenderQueue on an SDL renderer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/RenderQueue.h"
#include "platform/sdl/PictureQuad.h"
#include "platform/sdl/PixelMapping.h"
#include "platform/sdl/RenderDamage.h"
#include "platform/sdl/ScaledVariants.h"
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
    // Draws queue as the next frame of the same output. On the software
    // renderer only the areas whose pixels may differ from the last frame
    // drawn this way are drawn again (RenderDamage), the rest of the output
    // keeps the last frame; elsewhere, and after invalidate(), everything.
    void drawFrame(const engine::RenderQueue& queue, engine::Color4B background = {0, 0, 0, 255});
    // The next drawFrame draws everything (the output was exposed, resized
    // or drawn on by someone else).
    void invalidate() {
        damage_.reset();
        baseItems_ = 0;
    }
    // Output pixels drawn by the last drawFrame (sums of its areas), and
    // the pixels of the frame.
    long lastRedrawnPixels() const { return redrawnPixels_; }
    long framePixels() const;
    // Shows the frame (window renderers only).
    void present();

    // On SDL's software renderer, unturned unscaled quads are copied (or
    // filled) as rectangles, other textured quads resampled by us
    // (PictureQuad) and copied, and textures are kept in the output's own
    // pixel format; Triangles sends everything through SDL_RenderGeometry
    // as before (benchmarks compare the two). Set before the first draw.
    enum class SoftwarePath { Fast, Triangles };
    void setSoftwarePath(SoftwarePath path) { fast_ = path == SoftwarePath::Fast; }

    // Number of SDL draw calls in the last render (benchmarks, --stats).
    int lastDrawCalls() const { return drawCalls_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    struct Shared;  // state the uploaded textures keep to release themselves

private:
    SDL_Texture* textureFor(engine::Texture* texture);
    void flush(engine::Texture* texture, const SDL_Rect* clip);
    // Draws the batches with everything cut to limit (inside the frame).
    // With items (the queue's, which damage_ has just compared), what is
    // made for a draw is kept exactly when the draw is unchanged, and only
    // the items from fromItem up to (not including) toItem are drawn.
    void renderWithin(const std::vector<engine::RenderBatch>& batches, const SDL_Rect& limit,
                      const std::vector<engine::DrawItem>* items = nullptr, std::size_t fromItem = 0,
                      std::size_t toItem = SIZE_MAX);
    // Copies (or fills, without a texture) one unturned rectangle.
    void copyRect(engine::Texture* texture, const ScreenRect& rect, const SDL_Rect& clip);
    // Draws a textured quad resampled by us, cut to clip.
    void drawPicture(engine::Texture* texture, const PictureQuad& quad, const SDL_Rect& clip,
                     ScaledVariants::Keep keep);
    // Keeps base_ holding the first draws that have settled, or none.
    void updateBase(const engine::RenderQueue& queue, engine::Color4B background);
    // A streaming texture of at least w x h for pictures resampled this frame.
    SDL_Texture* scratchTexture(int w, int h);

    SDL_Renderer* renderer_;
    std::shared_ptr<Shared> shared_;
    PixelMapping mapping_;
    std::vector<SDL_Vertex> scratch_;
    int drawCalls_ = 0;
    std::vector<uint8_t> convertScratch_;
    std::vector<uint32_t> resampled_;
    SDL_Texture* scratchTexture_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    RenderDamage damage_;
    std::vector<SDL_Rect> areas_;
    PixelMapping damageMapping_;
    engine::Color4B damageBackground_;
    long redrawnPixels_ = 0;
    // The output as the first baseItems_ draws of the frame leave it (0:
    // none kept).
    SDL_Texture* base_ = nullptr;
    int baseW_ = 0, baseH_ = 0;
    std::size_t baseItems_ = 0;
    bool software_ = false;
    bool fast_ = true;
};

// Reads the renderer's output as straight RGBA8 rows, top first.
std::vector<uint8_t> readRgba(SDL_Renderer* renderer, int width, int height);

}  // namespace velmora::desktop

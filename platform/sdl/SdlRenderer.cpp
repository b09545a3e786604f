// RenderQueue replay on SDL: design space to pixels, texture upload, clips.
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/io/Texture.h"
#include "platform/sdl/ScaledVariants.h"

namespace velmora::desktop {

// One record per uploaded texture, owned by the engine texture through its
// releaser. When the renderer dies first, SDL has already freed the SDL
// texture, so the record must know not to free it again.
struct Upload {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<SdlRenderer::Shared> owner;
};

struct SdlRenderer::Shared {
    bool alive = true;
    std::unordered_set<Upload*> uploads;
    std::unique_ptr<ScaledVariants> scaled;  // software renderer only
};

namespace {

// Room for pictures kept scaled for the software renderer.
constexpr std::size_t kScaledBudgetBytes = 8u << 20;

void releaseUpload(void* handle) {
    auto* up = static_cast<Upload*>(handle);
    if (up->owner->alive && up->texture) {
        if (up->owner->scaled) up->owner->scaled->forget(up);
        SDL_DestroyTexture(up->texture);
        up->owner->uploads.erase(up);
    }
    delete up;
}

SDL_Rect toPixelRect(const PixelMapping& m, const engine::Rect& r) {
    engine::Vec2 a = m.toPixels({r.minX(), r.maxY()});
    engine::Vec2 b = m.toPixels({r.maxX(), r.minY()});
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
    return out;
}

SDL_Rect frameRectPixels(const PixelMapping& m) {
    const engine::Rect& f = m.frameRect;
    int x0 = static_cast<int>(std::lround(f.minX())), y0 = static_cast<int>(std::lround(f.minY()));
    return {x0, y0, static_cast<int>(std::lround(f.maxX())) - x0,
            static_cast<int>(std::lround(f.maxY())) - y0};
}

// Whether the picture's u runs exactly along the screen's y (and v along x).
bool swapsAxes(const SDL_Vertex t[3]) {
    float e1x = t[1].position.x - t[0].position.x, e1y = t[1].position.y - t[0].position.y;
    float e2x = t[2].position.x - t[0].position.x, e2y = t[2].position.y - t[0].position.y;
    float f1u = t[1].tex_coord.x - t[0].tex_coord.x, f1v = t[1].tex_coord.y - t[0].tex_coord.y;
    float f2u = t[2].tex_coord.x - t[0].tex_coord.x, f2v = t[2].tex_coord.y - t[0].tex_coord.y;
    float det = e1x * e2y - e1y * e2x;
    if (det == 0) return false;
    float dudx = (f1u * e2y - f2u * e1y) / det, dudy = (f2u * e1x - f1u * e2x) / det;
    float dvdx = (f1v * e2y - f2v * e1y) / det, dvdy = (f2v * e1x - f1v * e2x) / det;
    // Only an exact quarter turn: anything else is no rectangle to SDL.
    return std::fabs(dudx) + std::fabs(dvdy) < 1e-4f * (std::fabs(dudy) + std::fabs(dvdx));
}

SDL_Vertex toPixelVertex(const PixelMapping& m, const engine::Vertex& v) {
    engine::Vec2 p = m.toPixels(v.position);
    SDL_Vertex out;
    out.position = {p.x, p.y};
    out.color = {v.color.r, v.color.g, v.color.b, v.color.a};
    out.tex_coord = {v.uv.x, v.uv.y};
    return out;
}

// SDL cuts a scaled copy at the clip in whole texels, which shifts its
// sampling; only copies inside the clip, or unscaled ones, match the
// triangle path.
bool clipsExactly(const ScreenRect& r, const SDL_Rect& clip, bool textured) {
    if (!textured) return true;
    if (r.target.w == r.source.w && r.target.h == r.source.h) return true;
    return r.target.x >= clip.x && r.target.y >= clip.y && r.target.x + r.target.w <= clip.x + clip.w &&
           r.target.y + r.target.h <= clip.y + clip.h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), shared_(std::make_shared<Shared>()) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) shared_->scaled = std::make_unique<ScaledVariants>(renderer_, kScaledBudgetBytes);
    // Solid-colour triangles and textures both blend straight alpha.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // Textures still alive keep their records; free the SDL side now, while
    // the SDL renderer still exists.
    for (Upload* up : shared_->uploads) {
        SDL_DestroyTexture(up->texture);
        up->texture = nullptr;
    }
    shared_->uploads.clear();
    shared_->scaled.reset();
    shared_->alive = false;
}

void SdlRenderer::beginFrame(engine::Color4B background) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect frame = frameRectPixels(mapping_);
    if (frame.w > 0 && frame.h > 0) {
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
        // An opaque fill needs no blending, which costs the software renderer dearly.
        if (fast_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &frame);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

SDL_Texture* SdlRenderer::textureFor(engine::Texture* texture) {
    auto* up = static_cast<Upload*>(texture->rendererHandle());
    if (up && up->owner == shared_) return up->texture;

    int w = texture->pixelWidth(), h = texture->pixelHeight();
    const auto& px = texture->pixels();
    if (w <= 0 || h <= 0 || px.size() < static_cast<std::size_t>(w) * h * 4) return nullptr;
    // ARGB8888 is the software renderer's own format (its blitters are
    // fast only there) and native to the GL renderers too.
    const Uint32 format = fast_ ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        VLOG("renderer: cannot upload texture %s (%dx%d): %s", texture->key().c_str(), w, h, SDL_GetError());
        return nullptr;
    }
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    } else {
        convertScratch_.resize(static_cast<std::size_t>(w) * h * 4);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4, format, convertScratch_.data(),
                          w * 4);
        SDL_UpdateTexture(t, nullptr, convertScratch_.data(), w * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto* record = new Upload{t, shared_};
    shared_->uploads.insert(record);
    // A handle left by another renderer is replaced (its releaser runs).
    texture->setRendererHandle(record, releaseUpload);
    return t;
}

void SdlRenderer::flush(engine::Texture* texture, const SDL_Rect* clip) {
    if (scratch_.empty()) return;
    if (clip && (clip->w <= 0 || clip->h <= 0)) {
        scratch_.clear();
        return;
    }
    SDL_Texture* t = nullptr;
    if (texture) {
        t = textureFor(texture);
        if (!t) {
            scratch_.clear();
            return;
        }
    }
    SDL_RenderSetClipRect(renderer_, clip);
    SDL_RenderGeometry(renderer_, t, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
    ++drawCalls_;
    scratch_.clear();
}

void SdlRenderer::copyRect(engine::Texture* texture, const ScreenRect& rect, const SDL_Rect& clip) {
    SDL_Texture* t = nullptr;
    if (texture) {
        t = textureFor(texture);
        if (!t) return;  // nothing to draw, as on the triangle path
    }
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(renderer_, &clip);
    const SDL_Color& c = rect.color;
    if (t) {
        const SDL_Rect* source = &rect.source;
        SDL_Color mod = c;
        const bool scaled = rect.target.w != rect.source.w || rect.target.h != rect.source.h;
        const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
        if ((scaled || tinted) && shared_->scaled) {
            if (SDL_Texture* variant = shared_->scaled->find(texture->rendererHandle(), *texture, rect.source,
                                                             rect.target.w, rect.target.h, c)) {
                t = variant;
                source = nullptr;
                mod = {255, 255, 255, 255};  // the variant is tinted already
            }
        }
        SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(t, mod.a);
        SDL_RenderCopy(renderer_, t, source, &rect.target);
        // Triangles carry their colour in their vertices; leave the texture plain.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &rect.target);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ++drawCalls_;
}

void SdlRenderer::render(const std::vector<engine::RenderBatch>& batches) {
    drawCalls_ = 0;
    if (shared_->scaled) shared_->scaled->nextFrame();
    SDL_Rect frame = frameRectPixels(mapping_);

    engine::Texture* curTexture = nullptr;
    SDL_Rect curClip = frame;
    bool started = false;
    scratch_.clear();
    for (const auto& batch : batches) {
        if (batch.vertices.empty()) continue;
        // Nothing spills outside the frame into the bars of an emulated phone.
        SDL_Rect clip = batch.clipped ? intersect(frame, toPixelRect(mapping_, batch.clip)) : frame;
        if (started && (batch.texture != curTexture || !sameRect(clip, curClip))) flush(curTexture, &curClip);
        curTexture = batch.texture;
        curClip = clip;
        started = true;
        std::size_t n = batch.vertices.size() - batch.vertices.size() % 3;
        const bool copies = software_ && fast_;
        const int tw = batch.texture ? batch.texture->pixelWidth() : 0;
        const int th = batch.texture ? batch.texture->pixelHeight() : 0;
        for (std::size_t i = 0; i < n; i += 3) {
            if (copies && i + 6 <= n) {
                SDL_Vertex six[6];
                for (int k = 0; k < 6; ++k) six[k] = toPixelVertex(mapping_, batch.vertices[i + k]);
                ScreenRect rect;
                if (findScreenRect(six, tw, th, rect) &&
                    clipsExactly(rect, curClip, batch.texture != nullptr)) {
                    // Pending triangles go first so the drawing order holds.
                    flush(curTexture, &curClip);
                    copyRect(batch.texture, rect, curClip);
                    i += 3;
                    continue;
                }
            }
            SDL_Vertex tri[3];
            for (int k = 0; k < 3; ++k) tri[k] = toPixelVertex(mapping_, batch.vertices[i + k]);
            // SDL's software renderer turns two triangles that form a
            // rectangle into a plain copy, which mirrors a picture turned by
            // 90 or 270 degrees; alone in its call a triangle is not merged.
            bool alone = software_ && batch.texture && swapsAxes(tri);
            if (alone) flush(curTexture, &curClip);
            scratch_.insert(scratch_.end(), tri, tri + 3);
            if (alone) flush(curTexture, &curClip);
        }
    }
    if (started) flush(curTexture, &curClip);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::present() {
    SDL_RenderPresent(renderer_);
}

std::vector<uint8_t> readRgba(SDL_Renderer* renderer, int width, int height) {
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) != 0) {
        VLOG("renderer: cannot read pixels: %s", SDL_GetError());
        out.clear();
    }
    return out;
}

}  // namespace velmora::desktop

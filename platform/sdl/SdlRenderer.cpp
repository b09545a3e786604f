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
    bool opaque = false;  // every texel
};

struct SdlRenderer::Shared {
    bool alive = true;
    std::unordered_set<Upload*> uploads;
    std::unique_ptr<ScaledVariants> scaled;  // software renderer only
};

namespace {

// Room for pictures kept resampled for the software renderer: at least
// this, and room for a few full frames.
constexpr std::size_t kScaledBudgetBytes = 8u << 20;
constexpr std::size_t kScaledBudgetFrames = 4;
// What one more pass over the frame's draws for a damaged area costs, in
// pixels drawn.
constexpr long kPassPixels = 1024;
constexpr std::size_t kMostAreas = 16;
// Draws unchanged this many frames go into the base, if there are at least
// kBaseLeastItems of them at the start of the frame's draws.
constexpr uint32_t kBaseAgeFrames = 30;
constexpr std::size_t kBaseLeastItems = 1;
// Past this share of the frame a partial redraw costs as much as a full one.
constexpr double kFullRedrawShare = 0.7;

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

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// Whether the triangles' pixels may reach into clip (SDL moves vertices to
// whole pixels, hence the margin).
bool mayReach(const SDL_Vertex* v, int n, const SDL_Rect& clip) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    return x1 + 2 >= clip.x && x0 - 2 <= clip.x + clip.w && y1 + 2 >= clip.y && y0 - 2 <= clip.y + clip.h;
}

// A design-space area as the output pixels it may touch.
SDL_Rect coveringPixels(const PixelMapping& m, const engine::Rect& r) {
    engine::Vec2 a = m.toPixels({r.minX(), r.maxY()});
    engine::Vec2 b = m.toPixels({r.maxX(), r.minY()});
    // Far outside the output is as good as its edge.
    auto bound = [](float v) { return std::clamp(v, -1e7f, 1e7f); };
    // SDL moves triangle vertices to whole pixels: a pixel more each side.
    int x0 = static_cast<int>(std::floor(bound(std::min(a.x, b.x)))) - 2;
    int y0 = static_cast<int>(std::floor(bound(std::min(a.y, b.y)))) - 2;
    int x1 = static_cast<int>(std::ceil(bound(std::max(a.x, b.x)))) + 2;
    int y1 = static_cast<int>(std::ceil(bound(std::max(a.y, b.y)))) + 2;
    return {x0, y0, x1 - x0, y1 - y0};
}

long pixelsOf(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? static_cast<long>(r.w) * r.h : 0;
}

// Joins areas where drawing their common rectangle costs less than drawing
// them apart: what it adds beyond them is less than what they share (drawn
// twice apart) plus the cost of one more pass over the draws.
void mergeAreas(std::vector<SDL_Rect>& areas) {
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < areas.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                SDL_Rect both{0, 0, 0, 0}, common{0, 0, 0, 0};
                SDL_UnionRect(&areas[i], &areas[j], &both);
                SDL_IntersectRect(&areas[i], &areas[j], &common);
                const long shared = pixelsOf(common);
                const long added = pixelsOf(both) - (pixelsOf(areas[i]) + pixelsOf(areas[j]) - shared);
                if (added > shared + kPassPixels) continue;
                areas[i] = both;
                areas.erase(areas.begin() + static_cast<long>(j));
                joined = true;
                break;
            }
    }
    // Each area is a pass over all draws: past a few, neighbours join.
    while (areas.size() > kMostAreas) {
        std::sort(areas.begin(), areas.end(),
                  [](const SDL_Rect& a, const SDL_Rect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        std::vector<SDL_Rect> paired;
        for (std::size_t i = 0; i < areas.size(); i += 2) {
            SDL_Rect r = areas[i];
            if (i + 1 < areas.size()) SDL_UnionRect(&areas[i], &areas[i + 1], &r);
            paired.push_back(r);
        }
        areas.swap(paired);
    }
}

bool sameMapping(const PixelMapping& a, const PixelMapping& b) {
    return a.scaleX == b.scaleX && a.scaleY == b.scaleY && a.originX == b.originX && a.originY == b.originY &&
           a.frameRect == b.frameRect;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), shared_(std::make_shared<Shared>()) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const std::size_t frames =
            kScaledBudgetFrames * static_cast<std::size_t>(std::max(0, w)) * std::max(0, h) * 4;
        shared_->scaled = std::make_unique<ScaledVariants>(renderer_, std::max(kScaledBudgetBytes, frames));
    }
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
    if (scratchTexture_) SDL_DestroyTexture(scratchTexture_);
    if (base_) SDL_DestroyTexture(base_);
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
    bool opaque = true;
    for (std::size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
    auto* record = new Upload{t, shared_, opaque};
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
    if (empty(clip) || !SDL_HasIntersection(&rect.target, &clip)) return;
    SDL_RenderSetClipRect(renderer_, &clip);
    const SDL_Color& c = rect.color;
    if (t) {
        // Only plain pictures at their own size come here: SDL copies
        // them exactly, however the clip cuts them.
        const bool opaque = c.a == 255 && static_cast<Upload*>(texture->rendererHandle())->opaque;
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        if (opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, t, &rect.source, &rect.target);
        // Triangles carry their colour in their vertices; leave the texture plain.
        if (opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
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

SDL_Texture* SdlRenderer::scratchTexture(int w, int h) {
    if (scratchTexture_ && scratchW_ >= w && scratchH_ >= h) return scratchTexture_;
    if (scratchTexture_) SDL_DestroyTexture(scratchTexture_);
    scratchW_ = std::max(w, scratchW_), scratchH_ = std::max(h, scratchH_);
    scratchTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        scratchW_, scratchH_);
    if (!scratchTexture_) scratchW_ = scratchH_ = 0;
    return scratchTexture_;
}

void SdlRenderer::drawPicture(engine::Texture* texture, const PictureQuad& quad, const SDL_Rect& clip,
                              ScaledVariants::Keep keep) {
    if (!textureFor(texture)) return;  // unreadable: nothing, as on the triangle path
    // Kept resampled over its part of the frame (the same from frame to
    // frame while it stays), drawn where the clip lets it.
    const SDL_Rect visible = intersect(quad.bounds(), frameRectPixels(mapping_));
    const SDL_Rect part = intersect(visible, clip);
    if (empty(visible) || empty(part)) return;
    SDL_RenderSetClipRect(renderer_, &clip);
    ScaledVariants::Variant v =
        shared_->scaled->find(texture->rendererHandle(), *texture, quad, visible, keep);
    if (v.texture) {
        const SDL_Rect source{part.x - visible.x, part.y - visible.y, part.w, part.h};
        SDL_RenderCopy(renderer_, v.texture, &source, &part);
    } else {
        // Passing sizes and colours: only what this draw shows.
        resampled_.resize(static_cast<std::size_t>(part.w) * part.h);
        const bool opaque = resamplePicture(*texture, quad, part, resampled_.data());
        SDL_Texture* t = scratchTexture(part.w, part.h);
        if (!t) return;
        const SDL_Rect source{0, 0, part.w, part.h};
        // SDL draws what is queued with the scratch before it changes.
        SDL_UpdateTexture(t, &source, resampled_.data(), part.w * 4);
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, t, &source, &part);
    }
    ++drawCalls_;
}

void SdlRenderer::render(const std::vector<engine::RenderBatch>& batches) {
    drawCalls_ = 0;
    if (shared_->scaled) shared_->scaled->nextFrame();
    renderWithin(batches, frameRectPixels(mapping_));
}

void SdlRenderer::renderWithin(const std::vector<engine::RenderBatch>& batches, const SDL_Rect& limit,
                               const std::vector<engine::DrawItem>* items, std::size_t fromItem,
                               std::size_t toItem) {
    // Items run in the order of the batches and their vertices: the item
    // holding a batch's vertex, found by walking on.
    std::size_t item = 0;
    auto itemAt = [&](std::size_t batchIndex, std::size_t vertex) {
        while (item < items->size() &&
               ((*items)[item].batch < batchIndex || ((*items)[item].batch == batchIndex &&
                                                      (*items)[item].first + (*items)[item].count <= vertex)))
            ++item;
        return item;
    };
    auto keepFor = [&](std::size_t k) {
        if (!items) return ScaledVariants::Keep::SeenTwice;
        return damage_.unchanged(k) ? ScaledVariants::Keep::Now : ScaledVariants::Keep::Never;
    };
    engine::Texture* curTexture = nullptr;
    SDL_Rect curClip = limit;
    bool started = false;
    scratch_.clear();
    const bool ours = software_ && fast_;
    bool done = false;
    for (std::size_t b = 0; b < batches.size() && !done; ++b) {
        const engine::RenderBatch& batch = batches[b];
        if (batch.vertices.empty()) continue;
        // Nothing spills outside the frame into the bars of an emulated phone.
        SDL_Rect clip = batch.clipped ? intersect(limit, toPixelRect(mapping_, batch.clip)) : limit;
        if (empty(clip)) continue;
        if (started && (batch.texture != curTexture || !sameRect(clip, curClip))) flush(curTexture, &curClip);
        curTexture = batch.texture;
        curClip = clip;
        started = true;
        std::size_t n = batch.vertices.size() - batch.vertices.size() % 3;
        const int tw = batch.texture ? batch.texture->pixelWidth() : 0;
        const int th = batch.texture ? batch.texture->pixelHeight() : 0;
        for (std::size_t i = 0; i < n; i += 3) {
            std::size_t k = 0;
            bool wholeQuad = true;  // the next six vertices are one draw's
            if (items) {
                k = itemAt(b, i);
                if (k >= toItem) {
                    done = true;
                    break;
                }
                if (k < fromItem) continue;
                wholeQuad = k < items->size() && (*items)[k].first + (*items)[k].count >= i + 6;
            }
            if (ours && i + 6 <= n && wholeQuad) {
                SDL_Vertex six[6];
                for (int k = 0; k < 6; ++k) six[k] = toPixelVertex(mapping_, batch.vertices[i + k]);
                bool invisible = true;
                for (const SDL_Vertex& v : six) invisible = invisible && v.color.a == 0;
                if (invisible || !mayReach(six, 6, curClip)) {
                    // Fully transparent, or both triangles lie outside this
                    // area (or the frame): nothing to draw.
                    i += 3;
                    continue;
                }
                ScreenRect rect;
                PictureQuad picture;
                const bool isRect = findScreenRect(six, tw, th, rect);
                const SDL_Color& c = rect.color;
                if (isRect &&
                    (!batch.texture || (rect.target.w == rect.source.w && rect.target.h == rect.source.h &&
                                        c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255))) {
                    // Pending triangles go first so the drawing order holds.
                    flush(curTexture, &curClip);
                    copyRect(batch.texture, rect, curClip);
                    i += 3;
                    continue;
                }
                if (batch.texture && findPictureQuad(six, tw, th, picture)) {
                    flush(curTexture, &curClip);
                    drawPicture(batch.texture, picture, curClip, keepFor(k));
                    i += 3;
                    continue;
                }
            }
            SDL_Vertex tri[3];
            for (int k = 0; k < 3; ++k) tri[k] = toPixelVertex(mapping_, batch.vertices[i + k]);
            if (!mayReach(tri, 3, curClip)) continue;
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

long SdlRenderer::framePixels() const {
    SDL_Rect frame = frameRectPixels(mapping_);
    return pixelsOf(frame);
}

void SdlRenderer::drawFrame(const engine::RenderQueue& queue, engine::Color4B background) {
    const bool partial = software_ && fast_;
    if (!partial) {
        beginFrame(background);
        render(queue);
        redrawnPixels_ = framePixels();
        return;
    }
    const SDL_Rect frame = frameRectPixels(mapping_);
    if (!sameMapping(mapping_, damageMapping_) || !(background == damageBackground_)) damage_.reset();
    damageMapping_ = mapping_;
    damageBackground_ = background;
    damage_.update(queue);
    areas_.clear();
    long area = 0;
    if (!damage_.full()) {
        for (const engine::Rect& r : damage_.rects()) {
            SDL_Rect px = intersect(coveringPixels(mapping_, r), frame);
            if (!empty(px)) areas_.push_back(px);
        }
        mergeAreas(areas_);
        for (const SDL_Rect& a : areas_) area += pixelsOf(a);
    }
    drawCalls_ = 0;
    shared_->scaled->nextFrame();
    updateBase(queue, background);
    if (damage_.full() || area > kFullRedrawShare * framePixels()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        areas_.assign(1, frame);
        area = framePixels();
    }
    redrawnPixels_ = area;
    for (const SDL_Rect& a : areas_) {
        SDL_RenderSetClipRect(renderer_, &a);
        if (baseItems_ > 0) {
            // What lies under every change, drawn once and kept.
            SDL_RenderCopy(renderer_, base_, &a, &a);
        } else {
            SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &a);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        renderWithin(queue.batches(), a, &queue.items(), baseItems_);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::updateBase(const engine::RenderQueue& queue, engine::Color4B background) {
    // The base holds the first draws as they were when it was made; it
    // serves while they stay exactly so.
    if (baseItems_ > damage_.samePrefix()) baseItems_ = 0;
    if (baseItems_ > 0 || damage_.full()) return;
    // The first draws that have not changed for a while: what is under
    // the play (backdrop, board), not what just stopped for a moment.
    std::size_t settled = 0;
    while (settled < damage_.samePrefix() && damage_.age(settled) >= kBaseAgeFrames) ++settled;
    if (settled < kBaseLeastItems) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!base_ || baseW_ != w || baseH_ != h) {
        if (base_) SDL_DestroyTexture(base_);
        // In the output's own format: SDL blends into it with the same
        // arithmetic as into the output, so the base's pixels are the ones
        // drawing straight onto the output would give.
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_ARGB8888);
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        base_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        baseW_ = w, baseH_ = h;
        if (!base_) return;
        SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, base_) != 0) return;
    const SDL_Rect frame = frameRectPixels(mapping_);
    SDL_RenderSetClipRect(renderer_, &frame);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &frame);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    renderWithin(queue.batches(), frame, &queue.items(), 0, settled);
    SDL_SetRenderTarget(renderer_, nullptr);
    baseItems_ = settled;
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

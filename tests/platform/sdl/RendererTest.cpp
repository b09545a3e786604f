// Replaying hand-made render batches on the software renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Texture.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/SdlRenderer.h"

using namespace velmora::desktop;
using engine::Color4B;
using engine::RenderBatch;
using engine::Vec2;

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba at(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(Rgba got, Rgba want, int tol = 3) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

// An axis-aligned rectangle as two triangles, uv over the whole texture.
RenderBatch quad(float x0, float y0, float x1, float y1, Color4B c, engine::Texture* tex = nullptr) {
    RenderBatch b;
    b.texture = tex;
    engine::Vertex bl{{x0, y0}, {0, 1}, c}, br{{x1, y0}, {1, 1}, c}, tr{{x1, y1}, {1, 0}, c},
        tl{{x0, y1}, {0, 0}, c};
    b.vertices = {bl, br, tr, bl, tr, tl};
    return b;
}

class RendererTest : public ::testing::Test {
protected:
    static constexpr int W = 100, H = 100;
    void SetUp() override {
        std::string error;
        canvas = OffscreenCanvas::create(W, H, error);
        ASSERT_TRUE(canvas) << error;
        renderer = std::make_unique<SdlRenderer>(canvas->renderer());
        renderer->setMapping(PixelMapping::compose(1, 1, 0, 0, W, H, W, H));
    }
    void TearDown() override {
        renderer.reset();
        canvas.reset();
        engine::AutoreleasePool::current().drain();
    }
    std::vector<uint8_t> draw(const std::vector<RenderBatch>& batches, Color4B bg = {0, 0, 255, 255}) {
        renderer->beginFrame(bg);
        renderer->render(batches);
        return canvas->pixels();
    }

    std::unique_ptr<OffscreenCanvas> canvas;
    std::unique_ptr<SdlRenderer> renderer;
};

}  // namespace

TEST_F(RendererTest, SolidColoursLandWithYUpAndStraightAlpha) {
    auto px = draw({quad(10, 10, 40, 30, {255, 0, 0, 255}), quad(60, 60, 90, 90, {255, 0, 0, 128})});
    // Design y is up: a quad near the bottom lands in the bottom rows.
    EXPECT_TRUE(near(at(px, W, 25, 80), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(px, W, 25, 20), {0, 0, 255, 255}));
    // Half-transparent red over the blue background.
    EXPECT_TRUE(near(at(px, W, 75, 25), {128, 0, 127, 255}));
    EXPECT_TRUE(near(at(px, W, 5, 5), {0, 0, 255, 255}));
}

TEST_F(RendererTest, TexturesAreUploadedOnceAndTintedByVertexColour) {
    // Picture rows are top first: red, green on top; white, transparent
    // below. Quadrants of 4x4 texels: SDL's software rasteriser samples tiny
    // textures coarsely, so each colour gets room.
    const Rgba quadrant[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{255, 255, 255, 255}, {0, 0, 0, 0}}};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            Rgba c = quadrant[y / 4][x / 4];
            pixels.insert(pixels.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
        }
    engine::RefPtr<engine::Texture> tex = engine::Texture::createWithPixels(8, 8, pixels, "test.png");
    ASSERT_TRUE(tex);

    auto px = draw({quad(0, 0, 40, 40, {255, 255, 255, 255}, tex.get())});
    EXPECT_TRUE(near(at(px, W, 10, 70), {255, 0, 0, 255}));  // top-left of the picture
    EXPECT_TRUE(near(at(px, W, 30, 70), {0, 255, 0, 255}));  // top-right
    EXPECT_TRUE(near(at(px, W, 10, 90), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 30, 90), {0, 0, 255, 255}));  // transparent texel: background
    void* handle = tex->rendererHandle();
    ASSERT_NE(handle, nullptr);

    // Vertex colour multiplies the texels; the handle is reused.
    px = draw({quad(0, 0, 40, 40, {0, 255, 255, 255}, tex.get())});
    EXPECT_TRUE(near(at(px, W, 10, 90), {0, 255, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 10, 70), {0, 0, 0, 255}));
    EXPECT_EQ(tex->rendererHandle(), handle);
}

TEST_F(RendererTest, ClipRectsCutAndSplitBatches) {
    RenderBatch clipped = quad(0, 0, 100, 100, {0, 255, 0, 255});
    clipped.clipped = true;
    clipped.clip = engine::Rect(20, 20, 30, 10);  // x 20..50, y 20..30 (pixel rows 70..80)
    auto px = draw({clipped});
    EXPECT_TRUE(near(at(px, W, 35, 75), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(px, W, 35, 65), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 55, 75), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(px, W, 35, 85), {0, 0, 255, 255}));
    EXPECT_EQ(renderer->lastDrawCalls(), 1);

    // Same texture and clip: one geometry call; a different clip: a new
    // one. (Unturned quads are copied one by one on the fast path.)
    renderer->setSoftwarePath(SdlRenderer::SoftwarePath::Triangles);
    RenderBatch a = quad(0, 0, 10, 10, {255, 0, 0, 255}), b = quad(20, 0, 30, 10, {255, 0, 0, 255});
    draw({a, b});
    EXPECT_EQ(renderer->lastDrawCalls(), 1);
    b.clipped = true;
    b.clip = engine::Rect(0, 0, 60, 60);
    RenderBatch c = quad(40, 0, 50, 10, {255, 0, 0, 255});
    draw({a, b, c});
    EXPECT_EQ(renderer->lastDrawCalls(), 3);

    // A clip that shrinks to nothing draws nothing.
    RenderBatch empty = quad(0, 0, 100, 100, {255, 0, 0, 255});
    empty.clipped = true;
    empty.clip = engine::Rect(200, 200, 10, 10);
    px = draw({empty});
    EXPECT_TRUE(near(at(px, W, 50, 50), {0, 0, 255, 255}));
}

TEST_F(RendererTest, EmulatedFrameIsCentredAndNothingSpillsIntoTheBars) {
    // A 50x100 frame (design 100x200 at half scale) shown in the 100x100 output:
    // it fills x 25..75 at full height.
    renderer->setMapping(PixelMapping::compose(0.5f, 0.5f, 0, 0, 50, 100, W, H));
    auto px = draw({quad(-500, -500, 500, 500, {255, 0, 0, 255}), quad(0, 0, 10, 10, {0, 255, 0, 255})},
                   {255, 255, 255, 255});
    EXPECT_TRUE(near(at(px, W, 10, 50), {0, 0, 0, 255}));  // bar
    EXPECT_TRUE(near(at(px, W, 90, 50), {0, 0, 0, 255}));  // bar
    EXPECT_TRUE(near(at(px, W, 50, 50), {255, 0, 0, 255}));
    // Design (0..10, 0..10) is the frame's bottom-left corner, 5 output pixels wide.
    EXPECT_TRUE(near(at(px, W, 27, 97), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(px, W, 32, 97), {255, 0, 0, 255}));
}

TEST_F(RendererTest, TurnedQuadsAreResampledOrStayInOneCallExceptExactQuarterTurns) {
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    engine::RefPtr<engine::Texture> tex = engine::Texture::createWithPixels(8, 8, white, "white");
    // A 20x20 quad about (50, 50) turned by degrees, uv over the texture.
    auto turned = [&](float degrees) {
        float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
        auto at = [&](float x, float y) { return Vec2(50 + x * c + y * s, 50 - x * s + y * c); };
        RenderBatch b;
        b.texture = tex.get();
        Color4B w{255, 255, 255, 255};
        engine::Vertex bl{at(-10, -10), {0, 1}, w}, br{at(10, -10), {1, 1}, w}, tr{at(10, 10), {1, 0}, w},
            tl{at(-10, 10), {0, 0}, w};
        b.vertices = {bl, br, tr, bl, tr, tl};
        return b;
    };
    // On the fast path each is resampled by us and copied.
    draw({turned(30), turned(60), turned(120), turned(200)});
    EXPECT_EQ(renderer->lastDrawCalls(), 4);
    // On the triangle path they go in one call; an unturned one too.
    renderer->setSoftwarePath(SdlRenderer::SoftwarePath::Triangles);
    draw({turned(30), turned(60), turned(120), turned(200)});
    EXPECT_EQ(renderer->lastDrawCalls(), 1);
    draw({turned(30), turned(0), turned(60)});
    EXPECT_EQ(renderer->lastDrawCalls(), 1);
    // The quarter-turned quad's triangles go alone (two calls), the rest
    // before and after it one call each.
    draw({turned(30), turned(90), turned(60)});
    EXPECT_EQ(renderer->lastDrawCalls(), 4);
}

namespace {

// A 16x16 picture with a distinct colour per texel, so any shift shows.
engine::RefPtr<engine::Texture> rampTexture() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.insert(pixels.end(), {uint8_t(x * 16), uint8_t(y * 16), 128, 255});
    return engine::Texture::createWithPixels(16, 16, pixels, "ramp");
}

// Draws batches frames times on a 100x100 canvas on one software path; the
// last frame's pixels.
std::vector<uint8_t> drawOn(SdlRenderer::SoftwarePath path, const std::vector<RenderBatch>& batches,
                            int* drawCalls = nullptr, int frames = 1) {
    std::string error;
    auto canvas = OffscreenCanvas::create(
        100, 100, error,
        path == SdlRenderer::SoftwarePath::Fast ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return {};
    SdlRenderer r(canvas->renderer());
    r.setSoftwarePath(path);
    r.setMapping(PixelMapping::compose(1, 1, 0, 0, 100, 100, 100, 100));
    for (int f = 0; f < frames; ++f) {
        r.beginFrame({0, 0, 255, 255});
        r.render(batches);
    }
    if (drawCalls) *drawCalls = r.lastDrawCalls();
    return canvas->pixels();
}

}  // namespace

TEST(RendererPaths, FilledRectanglesMatchTheTrianglePath) {
    const std::vector<RenderBatch> scene = {
        quad(0, 0, 100, 50, {40, 40, 40, 255}),     // opaque
        quad(20, 20, 80, 40, {0, 255, 0, 100}),     // translucent over it
        quad(30, 60, 90, 95, {255, 0, 0, 200}),     // translucent over the background
        quad(-20, 55, 10, 70, {255, 255, 0, 255}),  // partly outside
    };
    int fastCalls = 0;
    std::vector<uint8_t> fast = drawOn(SdlRenderer::SoftwarePath::Fast, scene, &fastCalls);
    std::vector<uint8_t> old = drawOn(SdlRenderer::SoftwarePath::Triangles, scene);
    ASSERT_EQ(fast.size(), 100u * 100 * 4);
    ASSERT_EQ(fast.size(), old.size());
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (!near(at(fast, 100, x, y), at(old, 100, x, y), 2) && ++differing <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": "
                              << near(at(fast, 100, x, y), at(old, 100, x, y), 2).message();
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(fastCalls, 4);
}

TEST(RendererPaths, CopiesShowTheTexelUnderEachPixelCentre) {
    engine::RefPtr<engine::Texture> tex = rampTexture();
    // Texels 4..12 by 0..8 twice their size at pixels 60..76 by 24..40.
    RenderBatch part = quad(60, 60, 76, 76, {255, 255, 255, 255}, tex.get());
    for (auto& v : part.vertices) v.uv = {0.25f + v.uv.x * 0.5f, v.uv.y * 0.5f};
    // The whole picture at its size at pixels 5..21 by 79..95, and tinted
    // half-transparent orange at 40..56 by 54..70.
    RenderBatch plain = quad(5, 5, 21, 21, {255, 255, 255, 255}, tex.get());
    RenderBatch tinted = quad(40, 30, 56, 46, {255, 128, 0, 128}, tex.get());
    RenderBatch mirrored = quad(50, 80, 66, 96, {255, 255, 255, 255}, tex.get());
    for (auto& v : mirrored.vertices) v.uv.x = 1 - v.uv.x;
    // The first frame copies with SDL's scaling and tinting; later ones
    // from the pictures kept scaled and tinted. Both must look the same.
    for (int frames : {1, 3}) {
        SCOPED_TRACE(frames);
        int calls = 0;
        std::vector<uint8_t> px =
            drawOn(SdlRenderer::SoftwarePath::Fast, {part, plain, tinted, mirrored}, &calls, frames);
        ASSERT_EQ(px.size(), 100u * 100 * 4);
        // Three copies; the mirrored picture goes as triangles.
        EXPECT_EQ(calls, 4);

        struct Region {
            int x0, y0, scale, u0, v0;
            Rgba tint;  // alpha over the blue background
        };
        const Region regions[] = {{60, 24, 2, 4, 0, {255, 255, 255, 255}},
                                  {5, 79, 1, 0, 0, {255, 255, 255, 255}},
                                  {40, 54, 1, 0, 0, {255, 128, 0, 128}}};
        for (const Region& r : regions) {
            int wrong = 0;
            for (int y = r.y0; y < r.y0 + 16; ++y)
                for (int x = r.x0; x < r.x0 + 16; ++x) {
                    int u = r.u0 + (x - r.x0) / r.scale, v = r.v0 + (y - r.y0) / r.scale;
                    Rgba texel{u * 16 * r.tint.r / 255, v * 16 * r.tint.g / 255, 128 * r.tint.b / 255, 255};
                    auto mix = [&](int over, int under) {
                        return (over * r.tint.a + under * (255 - r.tint.a)) / 255;
                    };
                    Rgba want{mix(texel.r, 0), mix(texel.g, 0), mix(texel.b, 255), 255};
                    if (!near(at(px, 100, x, y), want, 3) && ++wrong <= 3)
                        ADD_FAILURE() << "region at " << r.x0 << "," << r.y0 << " pixel " << x << "," << y
                                      << ": " << near(at(px, 100, x, y), want, 3).message();
                }
            EXPECT_EQ(wrong, 0) << "region at " << r.x0 << "," << r.y0;
        }
    }
    engine::AutoreleasePool::current().drain();
}

TEST(RendererLifetime, TexturesOutlivingOrMovingBetweenRenderersAreSafe) {
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    engine::RefPtr<engine::Texture> tex = engine::Texture::createWithPixels(4, 4, white, "white");
    ASSERT_TRUE(tex);
    std::string error;
    for (int round = 0; round < 2; ++round) {
        auto canvas = OffscreenCanvas::create(20, 20, error);
        ASSERT_TRUE(canvas) << error;
        {
            SdlRenderer r(canvas->renderer());
            r.setMapping(PixelMapping::compose(1, 1, 0, 0, 20, 20, 20, 20));
            r.beginFrame();
            r.render({quad(0, 0, 20, 20, {255, 255, 255, 255}, tex.get())});
            auto px = canvas->pixels();
            EXPECT_TRUE(near(at(px, 20, 10, 10), {255, 255, 255, 255})) << "round " << round;
        }
        // The second round draws with a new renderer after the first is gone.
    }
    engine::AutoreleasePool::current().drain();
    tex.reset();  // releases its handle after its renderer died: must not touch SDL
}

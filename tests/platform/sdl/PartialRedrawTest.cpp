// Drawing only what changed must give the same picture as drawing
// everything, frame after frame, whatever moves, comes, goes, changes colour,
// fades, turns or changes places in the drawing order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Texture.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/SdlRenderer.h"

using namespace velmora::desktop;
using engine::Color4B;
using engine::Vec2;
using engine::Vertex;

namespace {

constexpr int kW = 160, kH = 200;
const Color4B kBackground{20, 30, 40, 255};

engine::RefPtr<engine::Texture> picture(int w, int h, bool opaque) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.insert(px.end(), {uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x ^ y) * 7),
                                 uint8_t(opaque ? 255 : 60 + (x * 3 + y) % 190)});
    return engine::Texture::createWithPixels(w, h, px, "picture");
}

// A quad turned by degrees about its centre (design space).
void quad(engine::RenderQueue& q, engine::Texture* tex, float x, float y, float w, float h, Color4B c,
          float degrees = 0) {
    float r = degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
    float mx = x + w / 2, my = y + h / 2;
    auto at = [&](float dx, float dy) { return Vec2(mx + dx * cs + dy * sn, my - dx * sn + dy * cs); };
    const Vertex v[4] = {{at(-w / 2, -h / 2), {0, 1}, c},
                         {at(w / 2, -h / 2), {1, 1}, c},
                         {at(w / 2, h / 2), {1, 0}, c},
                         {at(-w / 2, h / 2), {0, 0}, c}};
    q.addQuad(tex, v);
}

struct Scene {
    engine::RefPtr<engine::Texture> backdrop = picture(96, 120, true);
    engine::RefPtr<engine::Texture> sprite = picture(24, 24, false);
    engine::RefPtr<engine::Texture> solid = picture(20, 16, true);
    int owners[12] = {};

    // What frame f shows, with the translucent picture moved by lift and
    // the moving sprite by slide.
    void build(engine::RenderQueue& q, int f, float lift = 0, float slide = 0) {
        const Color4B white{255, 255, 255, 255};
        q.clear();
        // A backdrop scaled unevenly and overhanging the frame, and a
        // translucent picture over it: the same in every frame.
        q.setOwner(&owners[0]);
        quad(q, backdrop.get(), -13.3f, -7.6f, 190.4f, 221.9f, white);
        q.setOwner(&owners[1]);
        quad(q, sprite.get(), 100.2f, 150.7f + lift, 70.5f, 33.3f, white);
        // Moves by steps with fractions of a pixel, at its own size.
        q.setOwner(&owners[2]);
        quad(q, sprite.get(), 10 + f * 11.3f + slide, 20 + f * 1.7f, 24, 24, white);
        // Comes in frame 2, goes in frame 5.
        if (f >= 2 && f < 5) {
            q.setOwner(&owners[3]);
            quad(q, solid.get(), 130, 180, 20, 16, white);
        }
        // A solid colour that changes in frame 3.
        q.setOwner(&owners[4]);
        quad(q, nullptr, 40, 120, 30, 12, f < 3 ? Color4B{200, 0, 0, 255} : Color4B{0, 200, 0, 180});
        // Fades out, scaled.
        q.setOwner(&owners[5]);
        quad(q, sprite.get(), 110, 80, 37.5f, 29.1f, {255, 255, 255, uint8_t(std::max(0, 255 - 40 * f))});
        // Turns.
        q.setOwner(&owners[6]);
        quad(q, sprite.get(), 60, 60, 30, 22, {255, 220, 200, 255}, 13.0f * f);
        // Two that overlap, each the same in every frame, change places in
        // the drawing order in frame 4.
        auto yellow = [&] {
            q.setOwner(&owners[7]);
            quad(q, nullptr, 20, 160, 30, 20, {250, 250, 0, 255});
        };
        auto blue = [&] {
            q.setOwner(&owners[8]);
            quad(q, nullptr, 35, 170, 30, 20, {0, 0, 250, 255});
        };
        if (f < 4) {
            yellow();
            blue();
        } else {
            blue();
            yellow();
        }
        // Inside a clip that moves in frame 5.
        q.pushClip(engine::Rect(f < 5 ? 120.5f : 124.5f, 10, 20, 40));
        q.setOwner(&owners[9]);
        quad(q, sprite.get(), 110, 0, 40, 60, white);
        q.popClip();
        // A lone triangle moving along.
        q.setOwner(&owners[10]);
        const Vertex tri[3] = {{{5.0f + f, 60}, {0, 0}, {255, 128, 0, 200}},
                               {{30.0f + f, 70}, {0, 0}, {255, 128, 0, 200}},
                               {{12.0f + f, 95}, {0, 0}, {255, 128, 0, 200}}};
        q.addTriangles(nullptr, tri, 3);
        // Far off the screen, and not a number: nothing to see, nothing broken.
        if (f == 3) {
            q.setOwner(&owners[11]);
            quad(q, sprite.get(), 3e9f, -2e9f, 4e9f, 1e9f, white);
            quad(q, sprite.get(), std::nanf(""), 10, 20, 20, white);
        }
    }
};

}  // namespace

TEST(PartialRedraw, GivesTheSamePixelsAsAFullRedrawFrameAfterFrame) {
    std::string error;
    auto partialCanvas = OffscreenCanvas::create(kW, kH, error);
    auto fullCanvas = OffscreenCanvas::create(kW, kH, error);
    ASSERT_TRUE(partialCanvas && fullCanvas) << error;
    Scene scene;
    {
        SdlRenderer partial(partialCanvas->renderer()), full(fullCanvas->renderer());
        const PixelMapping m = PixelMapping::compose(1, 1, 0, 0, kW, kH, kW, kH);
        partial.setMapping(m);
        full.setMapping(m);
        engine::RenderQueue queue;
        // Frame 7 repeats frame 6: nothing to draw.
        const int frames[] = {0, 1, 2, 3, 4, 5, 6, 6, 7, 8};
        for (std::size_t i = 0; i < std::size(frames); ++i) {
            const int f = frames[i];
            SCOPED_TRACE("frame " + std::to_string(i));
            scene.build(queue, f);
            partial.drawFrame(queue, kBackground);
            full.beginFrame(kBackground);
            full.render(queue);
            const auto a = partialCanvas->pixels(), b = fullCanvas->pixels();
            ASSERT_EQ(a.size(), b.size());
            int differing = 0;
            for (std::size_t p = 0; p < a.size(); p += 4)
                if ((a[p] != b[p] || a[p + 1] != b[p + 1] || a[p + 2] != b[p + 2]) && ++differing <= 3)
                    ADD_FAILURE() << "pixel " << (p / 4) % kW << "," << (p / 4) / kW << ": partial "
                                  << int(a[p]) << "," << int(a[p + 1]) << "," << int(a[p + 2]) << ", full "
                                  << int(b[p]) << "," << int(b[p + 1]) << "," << int(b[p + 2]);
            EXPECT_EQ(differing, 0);
            if (i == 0) {
                EXPECT_EQ(partial.lastRedrawnPixels(), partial.framePixels());
            } else if (i > 0 && frames[i] == frames[i - 1]) {
                EXPECT_EQ(partial.lastRedrawnPixels(), 0);
            } else {
                EXPECT_GT(partial.lastRedrawnPixels(), 0);
                EXPECT_LT(partial.lastRedrawnPixels(), partial.framePixels() / 2);
            }
        }
        // Then only the sprite moves, long enough for what lies under it to
        // be kept drawn (the first two draws), until the second of them
        // moves too, and again.
        for (int step = 0; step < 100; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            scene.build(queue, 8, step < 40 ? 0 : step < 70 ? 3.5f : -2.0f, (step % 30) * 1.5f);
            partial.drawFrame(queue, kBackground);
            full.beginFrame(kBackground);
            full.render(queue);
            EXPECT_EQ(partialCanvas->pixels(), fullCanvas->pixels());
            EXPECT_LT(partial.lastRedrawnPixels(), partial.framePixels());
        }
        // After invalidate (the window was exposed) everything is drawn again.
        partial.invalidate();
        partial.drawFrame(queue, kBackground);
        EXPECT_EQ(partial.lastRedrawnPixels(), partial.framePixels());
    }
    engine::AutoreleasePool::current().drain();
}

// Frame time of 500 sprites on SDL's software renderer (screenshots, CI and
// the window on machines without a GPU): unturned and turned sprites, on
// the fast path (unturned quads copied as rectangles, ARGB8888 everywhere)
// and on the old all-triangle RGBA32 path, 300 frames each; medians, 90th
// percentiles and the ratios between the paths. "Board" sprites are opaque
// at their own size, as pieces at the 480x800 design size are; "mixed" ones
// are scaled 0.5 to 1.25 and half to fully opaque.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/sprite/Sprite.h"
#include "platform/sdl/DemoApplication.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/SdlRenderer.h"

using namespace velmora::desktop;

namespace {

constexpr int kSprites = 500, kFrames = 300, kWidth = 480, kHeight = 800;

struct Result {
    double median = 0, p90 = 0;
    int drawCalls = 0;
};

Result measure(bool turned, bool mixed, SdlRenderer::SoftwarePath path) {
    engine::Director::reset();
    auto& d = engine::Director::getInstance();
    d.setView(engine::View::create("bench", engine::Size(kWidth, kHeight)));
    auto* scene = engine::Scene::create();
    engine::RefPtr<engine::Texture> shared = DemoApplication::makeFruitTexture(64);
    for (int i = 0; i < kSprites; ++i) {
        auto* s = engine::Sprite::createWithTexture(shared.get());
        s->setPosition(float((i * 37) % kWidth), float((i * 91) % kHeight));
        if (turned) s->setRotation(float(i * 7 % 360));
        if (mixed) {
            s->setScale(0.5f + (i % 4) * 0.25f);
            s->setOpacity(static_cast<uint8_t>(128 + i % 128));
        }
        scene->addChild(s);
    }
    // Turned sprites keep turning, as on a busy board; the others slide.
    scene->schedule(
        [scene, turned](float) {
            for (auto* child : scene->getChildren()) {
                if (turned)
                    child->setRotation(child->getRotation() + 1);
                else
                    child->setPositionX(float((int(child->getPositionX()) + 1) % kWidth));
            }
        },
        0, "move");
    d.runWithScene(scene);

    std::string error;
    Uint32 format =
        path == SdlRenderer::SoftwarePath::Fast ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    auto canvas = OffscreenCanvas::create(kWidth, kHeight, error, format);
    if (!canvas) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return {};
    }
    std::vector<double> times;
    Result r;
    {
        SdlRenderer renderer(canvas->renderer());
        renderer.setSoftwarePath(path);
        renderer.setMapping(PixelMapping::forView(*d.getView(), kWidth, kHeight));
        engine::RenderQueue queue;
        for (int f = 0; f < kFrames + 10; ++f) {
            auto start = std::chrono::steady_clock::now();
            d.mainLoop(1.0f / 60);
            d.drawScene(queue);
            renderer.beginFrame();
            renderer.render(queue);
            // Reading one pixel waits until SDL has really drawn the frame.
            uint8_t px[4];
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(canvas->renderer(), &one, SDL_PIXELFORMAT_RGBA32, px, 4);
            auto end = std::chrono::steady_clock::now();
            if (f >= 10) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        r.drawCalls = renderer.lastDrawCalls();
    }
    engine::Director::reset();
    std::sort(times.begin(), times.end());
    r.median = times[times.size() / 2];
    r.p90 = times[times.size() * 9 / 10];
    return r;
}

void print(const char* what, const Result& r) {
    std::printf("  %-30s median %7.2f ms  p90 %7.2f ms  (%d draw calls)\n", what, r.median, r.p90,
                r.drawCalls);
}

}  // namespace

int main() {
    using Path = SdlRenderer::SoftwarePath;
    std::printf("500 64-pixel sprites of one texture, software renderer, %dx%d, %d frames\n", kWidth, kHeight,
                kFrames);
    for (bool mixed : {false, true}) {
        Result oldFlat = measure(false, mixed, Path::Triangles), newFlat = measure(false, mixed, Path::Fast);
        Result oldTurned = measure(true, mixed, Path::Triangles),
               newTurned = measure(true, mixed, Path::Fast);
        std::printf("%s sprites\n", mixed ? "mixed (scaled, translucent)" : "board (opaque, own size)");
        print("unturned, triangles (before)", oldFlat);
        print("unturned, fast path (after)", newFlat);
        print("turned, triangles (before)", oldTurned);
        print("turned, fast path (after)", newTurned);
        std::printf("  after/before: unturned %.2f (x%.1f faster), turned %.2f\n",
                    newFlat.median / oldFlat.median, oldFlat.median / newFlat.median,
                    newTurned.median / oldTurned.median);
        std::printf("  goal, unturned under 12 ms a frame: %s (%.2f ms)\n",
                    newFlat.median < 12 ? "met" : "missed", newFlat.median);
    }
    return 0;
}

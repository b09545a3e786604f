// Frame time of 500 sprites on SDL's software renderer (what screenshots
// and CI use): median and 90th percentile over 300 frames, one shared
// texture (one batch) against a texture per sprite (500 batches).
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
    double median, p90;
    int drawCalls;
};

Result measure(bool sharedTexture) {
    engine::Director::reset();
    auto& d = engine::Director::getInstance();
    d.setView(engine::View::create("bench", engine::Size(kWidth, kHeight)));
    auto* scene = engine::Scene::create();
    engine::RefPtr<engine::Texture> shared = DemoApplication::makeFruitTexture(64);
    for (int i = 0; i < kSprites; ++i) {
        engine::Texture* t = sharedTexture ? shared.get() : DemoApplication::makeFruitTexture(64);
        auto* s = engine::Sprite::createWithTexture(t);
        s->setPosition(float((i * 37) % kWidth), float((i * 91) % kHeight));
        s->setRotation(float(i * 7 % 360));
        s->setScale(0.5f + (i % 5) * 0.2f);
        s->setOpacity(static_cast<uint8_t>(128 + i % 128));
        scene->addChild(s);
    }
    // Everything turns a little every frame, as a busy board would.
    scene->schedule(
        [scene](float) {
            for (auto* child : scene->getChildren()) child->setRotation(child->getRotation() + 1);
        },
        0, "spin");
    d.runWithScene(scene);

    std::string error;
    auto canvas = OffscreenCanvas::create(kWidth, kHeight, error);
    if (!canvas) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return {0, 0, 0};
    }
    std::vector<double> times;
    int calls = 0;
    {
        SdlRenderer renderer(canvas->renderer());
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
        calls = renderer.lastDrawCalls();
    }
    engine::Director::reset();
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 9 / 10], calls};
}

}  // namespace

int main() {
    Result one = measure(true);
    Result many = measure(false);
    std::printf("500 sprites, software renderer, %dx%d, %d frames\n", kWidth, kHeight, kFrames);
    std::printf("  one texture:      median %.2f ms  p90 %.2f ms  (%d draw calls)\n", one.median, one.p90,
                one.drawCalls);
    std::printf("  500 textures:     median %.2f ms  p90 %.2f ms  (%d draw calls)\n", many.median, many.p90,
                many.drawCalls);
    std::printf(
        "  frame budget 16.67 ms: one texture uses %.0f%%, 500 textures %.0f%%; batching gains x%.2f\n",
        100 * one.median / 16.667, 100 * many.median / 16.667, many.median / one.median);
    return 0;
}

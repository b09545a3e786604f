// The real game scene off-screen: level 35 once its intro has closed, still
// and then busy (a colour prop clearing its whole window again and again, so
// the board is always clearing, falling or refilling), drawn for 300 frames
// on SDL's software renderer (as screenshots and machines without a GPU
// draw it), on the fast path and on the old all-triangle path. Work per frame is split into update (director
// step), render (scene walk and SDL's command queue) and present (SDL drawing the queue, forced by reading
// one pixel back); medians and the ratio between the paths.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameApplication.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "game/GameScene_Jelly.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/SdlRenderer.h"

using namespace velmora::desktop;

namespace {

constexpr int kLevel = 35, kFrames = 300, kWidth = 480, kHeight = 800;
constexpr float kFrame = 1.0f / 60.0f;

struct Split {
    double update = 0, render = 0, present = 0, total = 0;
    int drawCalls = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Opens the level the way the desktop program does and runs until play is
// released (the target intro has gone).
bool openLevel(const std::string& dataDir) {
    engine::Director::reset();
    auto clock = std::make_shared<engine::ManualClock>(1);
    auto& d = engine::Director::getInstance();
    d.setClock(clock);
    d.setView(engine::View::create("Velmora", engine::Size(kWidth, kHeight)));
    engine::Audio::instance().setBackend(std::make_unique<engine::SilentAudioBackend>());
    auto& files = engine::FileUtils::instance();
    files.setAssetRoot(VELMORA_ASSET_ROOT);
    files.setWritablePath(dataDir);
    GameApplication& app = GameApplication::startNative();
    engine::LaunchSettings launch;
    launch.level = kLevel;
    launch.dataDir = dataDir;
    launch.assetRoot = VELMORA_ASSET_ROOT;
    app.setLaunchSettings(launch);
    if (!app.applicationDidFinishLaunching()) return false;
    for (int i = 0; i < 600 && (i < 10 || GameScene_Jelly::blPause); ++i) {
        clock->advance(kFrame);
        d.mainLoop(kFrame);
    }
    return !GameScene_Jelly::blPause;
}

GameScene_Jelly* gameLayer() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* g = dynamic_cast<GameScene_Jelly*>(child)) return g;
    return nullptr;
}

// Once the board is still: every piece of the window takes the first colour,
// the second piece of the bottom row carries a colour prop, and a chain of
// three through it is released as the game releases one, so the prop clears
// the whole window and every column refills.
void keepBusy(GameScene_Jelly* g) {
    if (!g || g->ActionCount > 0 || g->DownCount > 0) return;
    g->MoveCount = 25;  // the budget never runs out
    g->TurnCount = 0;   // and no mao piece is asked for
    g->blWin = false;
    for (int x = g->MinCol; x <= g->MaxCol; ++x)
        for (int y = g->MinRow; y <= g->MaxRow; ++y)
            if (JellyMode* p = g->ModeMap[x][y]) {
                if (p->GetType() < FT_Fruit1 || p->GetType() > FT_Fruit10 || g->BlockMap[x][y]) continue;
                p->Type = FT_Fruit1;
                p->SetDaoJuDan(DJ_None);
                g->FruitMap[x][y] = FT_Fruit1;
            }
    g->vecSelFruits.clear();
    for (int x = g->MinCol; x <= g->MaxCol && g->vecSelFruits.size() < 3; ++x)
        if (JellyMode* p = g->ModeMap[x][g->MinRow]; p && p->GetType() == FT_Fruit1)
            g->vecSelFruits.pushBack(p);
    if (g->vecSelFruits.size() < 3) return;
    g->vecSelFruits[1]->SetDaoJuDan(DJ_TongSe);
    g->DrawSelFruits();
    g->Remove_SelFruits();
}

Split measure(SdlRenderer::SoftwarePath path, const std::string& dataDir, bool busy) {
    Split out;
    if (!openLevel(dataDir)) {
        std::fprintf(stderr, "bench: level %d did not open\n", kLevel);
        return out;
    }
    auto& d = engine::Director::getInstance();
    std::string error;
    auto canvas = OffscreenCanvas::create(
        kWidth, kHeight, error,
        path == SdlRenderer::SoftwarePath::Fast ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return out;
    }
    std::vector<double> update, render, present, total;
    {
        SdlRenderer renderer(canvas->renderer());
        renderer.setSoftwarePath(path);
        renderer.setMapping(PixelMapping::forView(*d.getView(), kWidth, kHeight));
        engine::RenderQueue queue;
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        for (int f = 0; f < kFrames + 10; ++f) {
            if (busy) keepBusy(gameLayer());
            auto t0 = Clock::now();
            d.mainLoop(kFrame);
            auto t1 = Clock::now();
            d.drawScene(queue);
            renderer.beginFrame();
            renderer.render(queue);
            auto t2 = Clock::now();
            uint8_t px[4];
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(canvas->renderer(), &one, SDL_PIXELFORMAT_RGBA32, px, 4);
            auto t3 = Clock::now();
            if (f < 10) continue;  // first uploads
            update.push_back(ms(t0, t1));
            render.push_back(ms(t1, t2));
            present.push_back(ms(t2, t3));
            total.push_back(ms(t0, t3));
        }
        out.drawCalls = renderer.lastDrawCalls();
    }
    engine::Director::reset();
    out.update = median(update);
    out.render = median(render);
    out.present = median(present);
    out.total = median(total);
    return out;
}

void print(const char* what, const Split& s) {
    std::printf(
        "  %-22s update %6.3f ms  render %6.3f ms  present %6.3f ms  frame %6.2f ms  (%d draw calls)\n", what,
        s.update, s.render, s.present, s.total, s.drawCalls);
}

}  // namespace

int main() {
    engine::setLogEnabled(false);  // the turn's diagnostic lines would swamp the figures
    auto dir = std::filesystem::temp_directory_path() / "velmora-bench-game-scene";
    std::filesystem::create_directories(dir);
    for (bool busy : {false, true}) {
        Split before = measure(SdlRenderer::SoftwarePath::Triangles, dir.string(), busy);
        Split after = measure(SdlRenderer::SoftwarePath::Fast, dir.string(), busy);
        std::printf(
            "level %d after its intro, %s, %dx%d off-screen, software renderer, %d frames (medians)\n",
            kLevel, busy ? "busy (a colour prop clearing the window, the board falling)" : "still", kWidth,
            kHeight, kFrames);
        print("triangles (before)", before);
        print("fast path (after)", after);
        if (after.total > 0)
            std::printf("  after/before: frame %.2f (x%.1f faster)\n", after.total / before.total,
                        before.total / after.total);
    }
    std::filesystem::remove_all(dir);
    return 0;
}

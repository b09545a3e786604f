// Start-up as the player meets it: the loading screen's pictures from the
// first request to the last arrival, against bare single-threaded decoding
// of the same files; and the launch to the main menu's first frame, less
// the screen's fixed waits (the 1.2 s bar and the wait for the next 0.2 s
// tick). Frames run on real time: once as fast as the work allows, drawn
// each time; once paced at 60 a second, drawn each time (arrivals wait for
// the next frame); once as the desktop's window loop runs them: drawn only
// when something shown changed, 60 a second while anything moves, and on a
// still screen asleep until its next timed work or until a task from
// another thread (an arrival) wakes it. Medians of 7 rounds.
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApplication.h"
#include "app/Load_Scene.h"
#include "bench/PreloadFiles.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/store/Store.h"
#include "menus/Menu_Scene.h"
#include "services/Tarn_AdSDK.h"

using namespace preload_bench;

namespace {

constexpr int kRounds = 7;
constexpr double kBarSeconds = 1.2;
constexpr double kFrameSeconds = 1.0 / 60;

struct Round {
    double pictures = 0;     // first request to last arrival
    double toMenu = 0;       // launch to the menu's first frame
    double tickWait = 0;     // last arrival to the tick that noticed it
    double beyondWaits = 0;  // toMenu less the bar and the tick wait
};

template <class T>
T* screen() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// A fresh engine world with nothing cached, on the system clock.
void freshWorld() {
    engine::Director::reset();
    engine::TextureCache::reset();
    engine::SpriteFrameCache::reset();
    engine::MainQueue::instance().clear();
    engine::Director::getInstance().setView(engine::View::create("Velmora", engine::Size(480, 800)));
    engine::FileUtils::reset();
    engine::FileUtils::instance().setAssetRoot(VELMORA_ASSET_ROOT);
    engine::Store::setShared(nullptr);
    Tarn_AdSDK::setBackend(nullptr);
}

enum class Frames { Fast, Paced, Desktop };

Round launchRound(Frames how) {
    freshWorld();
    // The desktop loop's wake-up: a task posted from another thread.
    std::mutex wakeMutex;
    std::condition_variable wakeSignal;
    bool woken = false;
    if (how == Frames::Desktop)
        engine::MainQueue::instance().setWakeHandler([&] {
            {
                std::lock_guard<std::mutex> lock(wakeMutex);
                woken = true;
            }
            wakeSignal.notify_one();
        });
    Round r;
    Clock::time_point firstRequest, lastArrival, tick;
    std::size_t asked = 0, arrived = 0;
    const std::size_t total = std::size(kPreloadPictures);
    // The screen's own requests, timed on their way to the cache's loader.
    Load_Scene::setPictureRequest([&](const std::string& name, std::function<void(engine::Texture*)> done) {
        if (asked++ == 0) firstRequest = Clock::now();
        engine::TextureCache::instance().addImageAsync(name, [&, done](engine::Texture* t) {
            if (++arrived == total) lastArrival = Clock::now();
            done(t);
        });
    });

    auto& director = engine::Director::getInstance();
    const auto start = Clock::now();
    engine::LaunchSettings settings;
    settings.assetRoot = VELMORA_ASSET_ROOT;
    GameApplication& app = GameApplication::startNative();
    app.setLaunchSettings(settings);
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "bench: launch failed: %s\n", app.startFailure().c_str());
        return r;
    }
    engine::RenderQueue queue;
    auto frame = Clock::now();
    bool ticked = false;
    const auto interval = std::chrono::microseconds(16667);
    const bool desktop = how == Frames::Desktop;
    while (!screen<Menu_Scene>()) {
        // The window loop's sleep: nothing due and nothing to draw.
        const double idle =
            desktop && !director.needsRedraw() ? std::min(0.25, director.secondsUntilWork()) : 0;
        if (idle > 0) {
            std::unique_lock<std::mutex> lock(wakeMutex);
            wakeSignal.wait_for(lock, std::chrono::duration<double>(idle), [&] { return woken; });
            woken = false;
        }
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - frame).count();
        if (idle > 0 && dt > kFrameSeconds) {
            // The window loop steps over a sleep first, then runs a frame.
            director.mainLoop(static_cast<float>(dt - kFrameSeconds));
            dt = kFrameSeconds;
        }
        director.mainLoop(static_cast<float>(dt));
        frame = now;
        const bool draw = !desktop || director.needsRedraw();
        if (draw) {
            director.drawScene(queue);
            director.markDrawn();
        }
        if (Load_Scene* load = screen<Load_Scene>()) {
            if (!ticked && load->getProgressBar()->getNumberOfRunningActions() > 0) {
                tick = Clock::now();
                ticked = true;
            }
        }
        if (secondsSince(start) > 30) {
            std::fprintf(stderr, "bench: no menu after 30 s\n");
            return r;
        }
        if (how == Frames::Paced || (desktop && draw)) {
            std::this_thread::sleep_until(now + interval);
        } else if (desktop && idle <= 0) {
            // Nothing drawn: the next task may end the wait for the slot.
            std::unique_lock<std::mutex> lock(wakeMutex);
            wakeSignal.wait_until(lock, now + interval, [&] { return woken; });
            woken = false;
        } else if (how == Frames::Fast && arrived < total)
            // A frame that found nothing to do yields the core to the loaders.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto menuFrame = Clock::now();
    r.pictures = std::chrono::duration<double>(lastArrival - firstRequest).count();
    r.toMenu = std::chrono::duration<double>(menuFrame - start).count();
    r.tickWait = std::chrono::duration<double>(tick - lastArrival).count();
    r.beyondWaits = r.toMenu - kBarSeconds - r.tickWait;
    Load_Scene::setPictureRequest(nullptr);
    engine::MainQueue::instance().setWakeHandler(nullptr);
    return r;
}

// One line per way of running the frames.
void report(const char* how, double bare, const std::vector<Round>& rounds) {
    std::vector<double> pictures, toMenu, tickWait, beyond;
    for (const Round& r : rounds) {
        pictures.push_back(r.pictures);
        toMenu.push_back(r.toMenu);
        tickWait.push_back(r.tickWait);
        beyond.push_back(r.beyondWaits);
    }
    const double p = median(pictures);
    std::printf("  %s\n", how);
    std::printf(
        "    first picture request to last arrival  %7.1f ms  (ratio to bare %.2f; goal at most 0.6)\n",
        1000 * p, p / bare);
    std::printf(
        "    launch to the menu's first frame       %7.1f ms  (fixed waits: 1200 ms bar, %.1f ms to the "
        "tick)\n",
        1000 * median(toMenu), 1000 * median(tickWait));
    std::printf("    beyond the fixed waits                 %7.1f ms  (goal under 300 ms)\n",
                1000 * median(beyond));
}

}  // namespace

int main() {
    engine::setLogEnabled(false);
    useAssetFolders(VELMORA_ASSET_ROOT);
    const std::vector<std::string> paths = preloadPicturePaths();
    bareDecode(paths);  // warm the page cache
    std::vector<double> bare;
    std::vector<Round> fast, paced, desktop;
    for (int i = 0; i < kRounds; ++i) {
        useAssetFolders(VELMORA_ASSET_ROOT);
        bare.push_back(bareDecode(paths).seconds);
        fast.push_back(launchRound(Frames::Fast));
        paced.push_back(launchRound(Frames::Paced));
        desktop.push_back(launchRound(Frames::Desktop));
    }
    engine::Director::reset();
    engine::TextureCache::reset();
    engine::AutoreleasePool::current().drain();

    const double b = median(bare);
    std::printf("start-up, %zu preload pictures, %u loader threads, medians of %d rounds\n", paths.size(),
                engine::TextureCache::defaultLoaderThreads(), kRounds);
    std::printf("  bare single-threaded decoding            %7.1f ms\n", 1000 * b);
    report("frames as fast as the work allows:", b, fast);
    report("frames at 60 a second:", b, paced);
    report(
        "frames as the desktop runs them (60 a second while anything moves, a still screen woken by "
        "arrivals):",
        b, desktop);
    return 0;
}

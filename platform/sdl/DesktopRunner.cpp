// The desktop run loops: window (real clock, vsync or delay pacing) and
// off-screen (manual clock, software renderer, PNG output).
#include "platform/sdl/DesktopRunner.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngWriter.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/View.h"
#include "platform/sdl/FrameLoop.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/Lifecycle.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlMixerAudioBackend.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowSize.h"

#ifndef VELMORA_ASSET_ROOT
#define VELMORA_ASSET_ROOT ""
#endif

namespace velmora::desktop {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The longest sleep of a still screen; a bound in case a wake-up is missed.
constexpr double kIdleLimitSeconds = 0.25;
constexpr int kDesignWidth = 480, kDesignHeight = 800;

std::atomic<bool> quitRequested{false};

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void applySurfaceAttributes(const engine::SurfaceAttributes& a) {
    // Only GL-backed renderers read these; the others ignore them.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
}

// SDL's own reason why the display the environment names cannot be used,
// once SDL has fallen back to an invisible driver; SDL keeps no reason of
// its own after a fallback, so the named driver is tried once more.
std::string displayFailure(const std::string& fallback) {
    const struct {
        const char* variable;
        const char* driver;
    } named[] = {{"WAYLAND_DISPLAY", "wayland"}, {"DISPLAY", "x11"}};
    std::string reasons;
    for (const auto& n : named) {
        if (!SDL_getenv(n.variable)) continue;
        SDL_VideoQuit();
        SDL_ClearError();
        if (SDL_VideoInit(n.driver) == 0) continue;
        const std::string why = SDL_GetError();
        reasons += (reasons.empty() ? "" : "; ") + std::string(n.variable) + "=" + SDL_getenv(n.variable) +
                   ": " + (why.empty() ? "cannot be opened" : why);
    }
    return reasons.empty() ? "SDL fell back to its " + fallback + " driver" : reasons;
}

// The line to stop with when the launch fails.
std::string launchFailure(const engine::Application& app) {
    return app.startFailure().empty() ? "the application did not start" : app.startFailure();
}

}  // namespace

void requestQuit() {
    quitRequested = true;
}

int offscreenFrameCount(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

AssetRootChoice findAssetRoot(const Settings& settings) {
    std::vector<std::string> candidates;
    candidates.push_back(VELMORA_ASSET_ROOT);
    if (char* base = SDL_GetBasePath()) {
        candidates.push_back(std::string(base) + "assets");
        SDL_free(base);
    }
    return chooseAssetRoot(settings.assetRoot, candidates, [](const std::string& p) {
        std::error_code ec;
        return std::filesystem::is_directory(p, ec);
    });
}

int runDesktop(engine::Application& app, const Settings& settings, std::string& error) {
    Settings s = settings;
    AssetRootChoice root = findAssetRoot(s);
    if (!root.found) {
        error = "asset folder not found: " + root.path + " (build the assets or pass --assets DIR)";
        return 1;
    }
    s.assetRoot = root.path;
    return s.offscreen() ? runOffscreen(app, s, error) : runWindowed(app, s, error);
}

int runOffscreen(engine::Application& app, const Settings& settings, std::string& error) {
    quitRequested = false;
    engine::Audio::instance().setBackend(std::make_unique<engine::SilentAudioBackend>());
    // Game time moves only by whole frames; the wall time starts at the real one.
    engine::SystemClock system;
    auto clock = std::make_shared<engine::ManualClock>(system.wallMilliseconds());
    auto& director = engine::Director::getInstance();
    director.setClock(clock);
    engine::Size frame = frameFor(settings, kDesignWidth, kDesignHeight);
    if (!director.getView()) director.setView(engine::View::create("Velmora", frame));
    prepareLaunch(app, settings);
    if (!app.applicationDidFinishLaunching()) {
        error = launchFailure(app);
        return 1;
    }

    int frames = offscreenFrameCount(settings.afterSeconds);
    for (int i = 0; i < frames; ++i) {
        // Frames take no real time here: pictures loading in the background
        // (the loading screen's) arrive by the next frame instead.
        engine::TextureCache::instance().waitForQuiet();
        clock->advance(kFrameSeconds);
        director.mainLoop(kFrameSeconds);
        if (!app.runFailure().empty()) {
            error = app.runFailure();
            return 1;
        }
    }

    return saveScreenshot(settings.screenshotPath, error) ? 0 : 1;
}

int runWindowed(engine::Application& app, const Settings& settings, std::string& error) {
    quitRequested = false;
    // The first click on an unfocused window is a touch too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const std::string hint = "; to render without one run: velmora --screenshot FILE.png --after SECONDS";
    // Without a display server to name SDL would probe them all, noisily,
    // and end up on an invisible driver; say so at once instead.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)" + hint;
        return 1;
    }
    // Auto: what OpenGL the display offers, as an earlier launch found it;
    // else asked beside the start (the probe's child is made before SDL
    // opens this process's display connection) while the software renderer
    // shows the first frames.
    const bool autoChoice = settings.renderer == RendererMode::Auto && !SDL_getenv("SDL_RENDER_DRIVER");
    const std::string probeKey = autoChoice ? probeCacheKey([](const char* n) { return SDL_getenv(n); }) : "";
    std::string knownGl;
    const bool known = autoChoice && readProbeAnswer(settings.dataDir, probeKey, knownGl);
    OpenGLProbe probe;
    if (autoChoice && !known) probe.start();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display found (") + SDL_GetError() + ")" + hint;
        return 1;
    }
    // With no display SDL falls back to its invisible drivers; only someone
    // who asked for one by name gets a window nobody can see.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        const std::string reason = displayFailure(driver);
        SDL_Quit();
        error = "no display found (" + reason + ")" + hint;
        return 1;
    }
    engine::SurfaceAttributes attributes;
    app.initSurfaceAttributes(attributes);
    applySurfaceAttributes(attributes);

    engine::Size wanted = frameFor(settings, kDesignWidth, kDesignHeight);
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    WindowSize ws = windowSizeFor(static_cast<int>(wanted.width), static_cast<int>(wanted.height), usable);
    SDL_Window* window = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ws.width,
                                          ws.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* sdl = probe.started()
                            ? createSoftwareRenderer(window, "auto: software until the OpenGL probe answers")
                            : createWindowRenderer(window, settings.renderer, knownGl);
    if (!sdl) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    std::string audioError;
    auto mixer = SdlMixerAudioBackend::open(audioError);
    if (mixer) {
        engine::Audio::instance().setBackend(std::move(mixer));
    } else {
        VLOG("%s; playing without sound", audioError.c_str());
        engine::Audio::instance().setBackend(std::make_unique<engine::SilentAudioBackend>());
    }

    // The director's clock (the system one unless a test put its own).
    auto& director = engine::Director::getInstance();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl, &outW, &outH);
    if (!director.getView())
        director.setView(engine::View::create("Velmora", frameFor(settings, outW, outH)));
    prepareLaunch(app, settings);

    int result = 0;
    {
        auto renderer = std::make_unique<SdlRenderer>(sdl);
        InputTranslator input;
        // Mapping for the current window; refit re-runs the fit rule on a
        // new frame (a resized window without an emulated phone).
        auto updateMapping = [&](bool refit) {
            SDL_GetRendererOutputSize(sdl, &outW, &outH);
            int winW = 0, winH = 0;
            SDL_GetWindowSize(window, &winW, &winH);
            engine::View* view = director.getView();
            if (refit && !settings.emulatesFrame() && outW > 0 && outH > 0) {
                engine::Size frame(static_cast<float>(outW), static_cast<float>(outH));
                view->setFrameSize(frame);
                engine::Size design = engine::fitDesignSize(frame);
                view->setDesignResolutionSize(design.width, design.height,
                                              engine::ResolutionPolicy::SHOW_ALL);
            }
            PixelMapping m = PixelMapping::forView(*view, static_cast<float>(outW), static_cast<float>(outH));
            renderer->setMapping(m);
            input.setMapping(m, winW > 0 ? float(outW) / winW : 1, winH > 0 ? float(outH) / winH : 1);
        };
        bool resync = false;
        Lifecycle lifecycle(
            [&] {
                input.cancelTouch();
                app.applicationDidEnterBackground();
            },
            [&] {
                app.applicationWillEnterForeground();
                resync = true;
            });
        SDL_PumpEvents();
        SDL_Event early[32];
        int n = 0;
        bool resizedEarly = false;  // tiling window managers resize a new window at once
        while ((n = SDL_PeepEvents(early, 32, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT)) > 0)
            for (int i = 0; i < n; ++i) {
                lifecycle.observe(early[i]);
                resizedEarly = resizedEarly || early[i].window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
            }

        if (!app.applicationDidFinishLaunching()) {
            error = launchFailure(app);
            result = 1;
        }
        updateMapping(resizedEarly);

        engine::RenderQueue queue;
        engine::Clock& clock = director.getClock();
        const double interval =
            director.getAnimationInterval() > 0 ? director.getAnimationInterval() : double(kFrameSeconds);
        double last = clock.nowSeconds();
        FramePacer pacer(interval);
        tightenTimerSlack();
        bool wasAnimating = false, redraw = false, running = result == 0;
        auto handle = [&](const SDL_Event& e) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateMapping(true);
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    redraw = true;
                    // The window's pixels may be gone: no partial redraw.
                    renderer->invalidate();
                }
            }
            lifecycle.handle(e);
            input.setDispatcher(director.getEventDispatcher());
            input.handle(e);
        };
        auto pollAll = [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e);
        };
        auto drawQueue = [&] { renderer->drawFrame(queue); };
        FrameLoop frames(
            [&] {
                director.drawScene(queue);
                drawQueue();
                // Draw now, not in the present: the present waits for the
                // frame's time and then only shows it.
                SDL_RenderFlush(sdl);
            },
            [&] { renderer->present(); }, [] { return steadySeconds(); });
        // A frame is shown at its time, however long it took to draw.
        frames.setPresentWait([&] { sleepUntil(pacer.presentAt()); });
        FrameStats stats;
        // Work handed over from other threads (pictures loaded in the
        // background, the Java side) wakes a loop that sleeps for input.
        const Uint32 wakeEvent = SDL_RegisterEvents(1);
        if (wakeEvent != static_cast<Uint32>(-1))
            engine::MainQueue::instance().setWakeHandler([wakeEvent] {
                SDL_Event e{};
                e.type = wakeEvent;
                SDL_PushEvent(&e);
            });
        // The probe asks once the first frame is up; an OpenGL that is not a
        // software rasteriser then takes over from the software renderer.
        auto followProbe = [&] {
            if (!probe.started() || probe.done()) return;
            if (frames.framesDrawn() > 0) probe.release();
            if (!probe.poll()) return;
            const std::string gl = probe.answer();
            if (!gl.empty()) storeProbeAnswer(settings.dataDir, probeKey, gl);
            if (isSoftwareRasteriser(gl)) {
                VDEBUG("renderer: software kept (the only OpenGL is %s, a software rasteriser)", gl.c_str());
                return;
            }
            renderer.reset();  // its uploads go with the SDL renderer
            SDL_DestroyRenderer(sdl);
            sdl = createWindowRenderer(window, RendererMode::Auto, gl);
            if (!sdl) {
                error = std::string("cannot create a renderer: ") + SDL_GetError();
                result = 1;
                running = false;
                return;
            }
            renderer = std::make_unique<SdlRenderer>(sdl);
            updateMapping(false);
            redraw = true;
        };
        while (running && !quitRequested && app.runFailure().empty()) {
            followProbe();
            if (!running) break;
            if (!director.isAnimating()) {
                // A stopped loop sleeps until something happens.
                wasAnimating = false;
                SDL_Event e;
                if (SDL_WaitEventTimeout(&e, 100)) handle(e);
                pollAll();
                if (running && redraw) {
                    drawQueue();
                    renderer->present();
                    redraw = false;
                }
                continue;
            }
            // Nothing moves and nothing waits to be drawn: sleep until input,
            // a wake-up or the next timed call-back.
            double idle = redraw ? 0 : FrameLoop::idleSeconds(kIdleLimitSeconds);
            if (idle > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(idle * 1000)));

            double now = clock.nowSeconds();
            // Time spent stopped or away is not game time.
            if (!wasAnimating || resync) last = now - interval;
            // After a sleep for input the next frame shows as soon as drawn.
            if (!wasAnimating || resync || idle > 0) pacer.restart(monotonicSeconds());
            resync = false;
            double dt = now - last;
            last = now;
            wasAnimating = true;
            // Input comes after the step: whatever it starts moves from the
            // next frame on, with that frame's time, even after a long sleep.
            FrameWork work =
                idle > 0 ? frames.runFrameAfterSleep(dt, static_cast<float>(interval), pollAll, redraw)
                         : frames.runFrame(static_cast<float>(dt), pollAll, redraw);
            if (!running) break;
            if (work.drew) redraw = false;
            if (settings.stats && work.drew && frames.framesDrawn() == 1)
                // On the wall clock, for whoever times the start from outside.
                std::fprintf(stderr, "stats: first frame presented at %.6f s\n", wallSeconds());
            if (settings.stats) {
                double t = steadySeconds();
                // A pass that drew nothing ends a run of moving frames too.
                stats.add(t, work, renderer->lastDrawCalls(), idle > 0 || !work.drew,
                          renderer->framePixels() > 0
                              ? double(renderer->lastRedrawnPixels()) / double(renderer->framePixels())
                              : 0.0);
                std::string line = stats.reportIfDue(t, residentMiB());
                if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
            }
            if (!work.drew && idle > 0) continue;
            pacer.frameDone(monotonicSeconds(), work.drew ? work.update + work.render : 0.0);
            // Sleep until the next frame must start to be ready by its time
            // (vsync, where there is one, waits in the present as well). A
            // pass that drew nothing (a task such as a loaded picture, an
            // action that changed nothing) may be woken early by the next
            // task or input: it has no frame rate to keep.
            double ahead = pacer.wakeAt() - monotonicSeconds();
            if (ahead <= 0) continue;
            if (work.drew)
                sleepUntilCoarse(pacer.wakeAt());
            else if (ahead > 0.001)
                SDL_WaitEventTimeout(nullptr, static_cast<int>(ahead * 1000));
        }
        engine::MainQueue::instance().setWakeHandler(nullptr);
        input.cancelTouch();
        if (!app.runFailure().empty()) {
            error = app.runFailure();
            result = 1;
        }
    }
    // Sound and renderer go before SDL itself.
    engine::Audio::instance().setBackend(nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return result;
}

}  // namespace velmora::desktop

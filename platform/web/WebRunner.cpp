// The page's run loop: one pass per animation frame, drawing only what changed.
#include "platform/web/WebRunner.h"

#include <SDL.h>
#include <emscripten.h>

#include <chrono>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/View.h"
#include "platform/sdl/FrameLoop.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/Lifecycle.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/web/PageBridge.h"
#include "platform/web/WebAudioBackend.h"

namespace velmora::web {

namespace {

using desktop::FrameLoop;
using desktop::InputTranslator;
using desktop::Lifecycle;
using desktop::PixelMapping;
using desktop::SdlRenderer;

constexpr double kFrameSeconds = 1.0 / 60.0;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Everything the frame call-back needs; lives as long as the page.
struct Page {
    engine::Application* app = nullptr;
    desktop::Settings settings;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    InputTranslator input;
    std::unique_ptr<Lifecycle> lifecycle;
    std::unique_ptr<FrameLoop> frames;
    engine::RenderQueue queue;
    double last = 0;
    bool wasAnimating = false, redraw = true, resync = false;

    // The canvas's pixels are the frame; the fit rule gives the design size
    // (an emulated phone frame stays as asked and is only scaled).
    void updateMapping(bool refit) {
        int outW = 0, outH = 0, winW = 0, winH = 0;
        SDL_GetRendererOutputSize(sdl, &outW, &outH);
        SDL_GetWindowSize(window, &winW, &winH);
        engine::View* view = engine::Director::getInstance().getView();
        if (refit && !settings.emulatesFrame() && outW > 0 && outH > 0) {
            engine::Size frame(static_cast<float>(outW), static_cast<float>(outH));
            view->setFrameSize(frame);
            engine::Size design = engine::fitDesignSize(frame);
            view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
        }
        PixelMapping m = PixelMapping::forView(*view, static_cast<float>(outW), static_cast<float>(outH));
        renderer->setMapping(m);
        input.setMapping(m, winW > 0 ? float(outW) / winW : 1, winH > 0 ? float(outH) / winH : 1);
    }

    void handle(const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateMapping(true);
                    redraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    redraw = true;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_SHOWN:
                    // Only the page's visibility is the lifecycle here: a
                    // page keeps running while another window has the focus.
                    lifecycle->handle(e);
                    break;
                default:
                    break;
            }
        }
        input.setDispatcher(engine::Director::getInstance().getEventDispatcher());
        input.handle(e);
    }

    void pollAll() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }

    void frame() {
        auto& director = engine::Director::getInstance();
        if (!director.isAnimating()) {
            wasAnimating = false;
            pollAll();
            if (redraw) {
                renderer->beginFrame();
                renderer->render(queue);
                renderer->present();
                redraw = false;
            }
        } else {
            double now = director.getClock().nowSeconds();
            // Time spent stopped or hidden is not game time.
            if (!wasAnimating || resync) last = now - kFrameSeconds;
            resync = false;
            double dt = now - last;
            last = now;
            wasAnimating = true;
            desktop::FrameWork work = frames->runFrame(
                static_cast<float>(dt), [this] { pollAll(); }, redraw);
            if (work.drew) {
                redraw = false;
                pageFrameDrawn(work.update + work.render + work.present);
            }
        }
    }
};

Page* thePage = nullptr;

void onAnimationFrame() {
    thePage->frame();
}

}  // namespace

// The page is being hidden or shown: a hidden page gets no animation
// frames, so its events are taken now (page/pre.js calls this).
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_take_events() {
    if (thePage) thePage->pollAll();
}

int runInPage(engine::Application& app, const desktop::Settings& settings, std::string& error) {
    // SDL listens for keys on the whole window; the canvas fills the window
    // and SDL follows its size.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return 1;
    }
    auto* page = new Page;
    page->app = &app;
    page->settings = settings;

    engine::SurfaceAttributes attributes;
    app.initSurfaceAttributes(attributes);
    int cssW = 0, cssH = 0;
    pageCanvasSize(cssW, cssH);
    page->window =
        SDL_CreateWindow("Velmora", 0, 0, cssW, cssH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!page->window) {
        error = std::string("cannot make the canvas a window: ") + SDL_GetError();
        return 1;
    }
    // Only the automatic choice asks which graphics WebGL runs on (it costs
    // a WebGL context of its own).
    const bool automatic = settings.renderer == desktop::RendererMode::Auto;
    page->sdl =
        desktop::createWindowRenderer(page->window, settings.renderer, automatic ? pageGlRenderer() : "");
    if (!page->sdl) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return 1;
    }
    engine::Audio::instance().setBackend(std::make_unique<WebAudioBackend>());

    auto& director = engine::Director::getInstance();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(page->sdl, &outW, &outH);
    if (!director.getView())
        director.setView(engine::View::create("Velmora", desktop::frameFor(settings, outW, outH)));
    desktop::prepareLaunch(app, settings);

    page->renderer = std::make_unique<SdlRenderer>(page->sdl);
    page->lifecycle = std::make_unique<Lifecycle>(
        [page] {
            page->input.cancelTouch();
            page->app->applicationDidEnterBackground();
            // The tab may be closed next: keep the save now.
            pageKeepSave();
        },
        [page] {
            page->app->applicationWillEnterForeground();
            page->resync = true;
            page->redraw = true;
        });
    if (!app.applicationDidFinishLaunching()) {
        error = app.startFailure().empty() ? "the application did not start" : app.startFailure();
        return 1;
    }
    page->updateMapping(!settings.emulatesFrame());
    page->frames = std::make_unique<FrameLoop>(
        [page] {
            engine::Director::getInstance().drawScene(page->queue);
            page->renderer->beginFrame();
            page->renderer->render(page->queue);
        },
        [page] { page->renderer->present(); }, [] { return steadySeconds(); });
    thePage = page;
    pageStarted();
    // Frames come from the browser's requestAnimationFrame from here on;
    // main() returns and the page stays.
    emscripten_set_main_loop(onAnimationFrame, 0, 0);
    return 0;
}

}  // namespace velmora::web

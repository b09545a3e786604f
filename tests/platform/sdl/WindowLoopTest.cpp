// The window loop on SDL's offscreen video driver: input, lifecycle and
// frame timing wired end to end, driven by a manual clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "platform/sdl/DesktopRunner.h"

using namespace velmora::desktop;

namespace {

void push(SDL_Event e) {
    SDL_PushEvent(&e);
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Probes the loop from inside: each frame it advances the clock, and at
// fixed frames it sends the window events a user would cause.
class ProbeApp : public engine::Application {
public:
    explicit ProbeApp(std::shared_ptr<engine::ManualClock> clock) : clock_(std::move(clock)) {}

    bool applicationDidFinishLaunching() override {
        auto& d = engine::Director::getInstance();
        engine::Size design = engine::fitDesignSize(d.getView()->getFrameSize());
        d.getView()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
        frame = d.getView()->getFrameSize();
        auto* scene = engine::Scene::create();
        scene->schedule([this](float dt) { step(dt); }, 0, "probe");
        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            touches.push_back(t->getLocation());
            return true;
        };
        d.getEventDispatcher()->addEventListenerWithFixedPriority(touch, 1);
        d.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        engine::Director::getInstance().stopAnimation();
        // The user comes back a little later; meanwhile no frame may run.
        returning = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            push(windowEvent(SDL_WINDOWEVENT_RESTORED));
            push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        });
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        engine::Director::getInstance().startAnimation();
        // Away for ten seconds: none of it may reach the game as frame time.
        clock_->advance(10);
    }

    void step(float dt) {
        dts.push_back(dt);
        clock_->advance(0.02);
        int n = static_cast<int>(dts.size());
        if (n == 3) {
            // A click in the middle of the window, whatever size it opened at.
            SDL_GetWindowSize(SDL_GetWindowFromID(1), &windowW, &windowH);
            push(button(SDL_MOUSEBUTTONDOWN, windowW / 2, windowH / 2));
            push(button(SDL_MOUSEBUTTONUP, windowW / 2, windowH / 2));
        }
        if (n == 5) {
            push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
            push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
        }
        if (n == 6 && calls.size() != 2) ADD_FAILURE() << "a frame ran while in the background";
        if (n == 8) requestQuit();
    }

    std::shared_ptr<engine::ManualClock> clock_;
    engine::Size frame;
    std::vector<float> dts;
    std::vector<engine::Vec2> touches;
    std::vector<std::string> calls;
    std::thread returning;
    int windowW = 0, windowH = 0;
};

}  // namespace

TEST(WindowLoop, InputLifecycleAndFrameTimeReachTheApplication) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The GL stack behind the offscreen driver keeps memory for good (the
    // sanitizer calls it a leak); software drawing into a plain window
    // buffer does not touch it.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    engine::Director::reset();
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Director::getInstance().setClock(clock);
    ProbeApp app(clock);

    auto dir = std::filesystem::temp_directory_path() / ("velmora-loop-" + std::to_string(::getpid()));
    Settings s;
    s.frameWidth = 720;
    s.frameHeight = 1280;
    s.assetRoot = dir.string();
    s.dataDir = (dir / "data").string();
    std::string error;
    EXPECT_EQ(runWindowed(app, s, error), 0) << error;
    if (app.returning.joinable()) app.returning.join();
    std::filesystem::remove_all(dir);
    engine::Director::reset();

    // The emulated phone keeps its frame, whatever the window size; the
    // click in the window's middle is the middle of the 480x853.33 design.
    EXPECT_EQ(app.frame, engine::Size(720, 1280));
    EXPECT_GT(app.windowW, 0);
    EXPECT_LE(app.windowW, 720);
    ASSERT_EQ(app.touches.size(), 1u);
    float unit = 853.333f / app.windowH;  // design units per window unit
    EXPECT_NEAR(app.touches[0].x, 240, unit);
    EXPECT_NEAR(app.touches[0].y, 426.667f, unit);

    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    ASSERT_EQ(app.dts.size(), 8u);
    // Every frame gets the clock's elapsed time; the first after launch and
    // the first after coming back get one frame interval, not the time away.
    for (std::size_t i = 0; i < app.dts.size(); ++i) {
        float want = (i == 0 || i == 5) ? 1.0f / 60 : 0.02f;
        EXPECT_NEAR(app.dts[i], want, 1e-4) << "frame " << i;
    }
}

namespace {

// Resizes its window mid-run and notes the view before and after.
class ResizeApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& d = engine::Director::getInstance();
        engine::Size design = engine::fitDesignSize(d.getView()->getFrameSize());
        d.getView()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
        auto* scene = engine::Scene::create();
        scene->schedule([this](float) { step(); }, 0, "probe");
        d.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void step() {
        engine::View* view = engine::Director::getInstance().getView();
        if (++frames == 2) {
            firstFrame = view->getFrameSize();
            SDL_SetWindowSize(SDL_GetWindowFromID(1), 400, 500);
        }
        if (frames == 5) {
            laterFrame = view->getFrameSize();
            laterDesign = view->getDesignResolutionSize();
            requestQuit();
        }
    }
    int frames = 0;
    engine::Size firstFrame, laterFrame, laterDesign;
};

}  // namespace

TEST(WindowLoop, ResizingRefitsTheDesignSizeToTheNewFrame) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    engine::Director::reset();
    engine::Director::getInstance().setClock(std::make_shared<engine::ManualClock>());
    ResizeApp app;
    auto dir = std::filesystem::temp_directory_path() / ("velmora-resize-" + std::to_string(::getpid()));
    Settings s;
    s.assetRoot = dir.string();
    s.dataDir = (dir / "data").string();
    std::string error;
    EXPECT_EQ(runWindowed(app, s, error), 0) << error;
    std::filesystem::remove_all(dir);
    engine::Director::reset();

    EXPECT_GT(app.firstFrame.width, 0);
    EXPECT_EQ(app.laterFrame, engine::Size(400, 500));
    EXPECT_EQ(app.laterDesign, engine::Size(640, 800));  // squat frame: the width grows
}

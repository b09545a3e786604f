// Screens at rest cost the window loop nothing: it draws nothing and sleeps
// until something is due; the menu's play button draws only while it wobbles.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/RenderQueue.h"
#include "menus/LevelBigScrollScene.h"
#include "menus/LevelScene.h"
#include "menus/Menu_Scene.h"
#include "platform/sdl/FrameLoop.h"
#include "tests/game/menus/MenuFixture.h"

using velmora::desktop::FrameLoop;

namespace {

class StillScreens : public MenuTest {
protected:
    struct Tally {
        int wakes = 0;  // passes of the loop
        int drawn = 0;
    };
    // The window loop for a while of game time: each pass sleeps as long
    // as the loop may (at most limit), then steps over the time slept.
    Tally rest(double seconds, double limit) {
        FrameLoop loop([this] { engine::Director::getInstance().drawScene(queue_); }, [] {},
                       [] { return 0.0; });
        Tally t;
        for (double at = 0; at < seconds;) {
            const double idle = FrameLoop::idleSeconds(limit);
            const double dt = idle > 0 ? idle : 1.0 / 60;
            clock_->advance(dt);
            at += dt;
            ++t.wakes;
            const auto work = idle > 0 ? loop.runFrameAfterSleep(dt, 1.0f / 60, nullptr, false)
                                       : loop.runFrame(static_cast<float>(dt), nullptr, false);
            t.drawn += work.drew ? 1 : 0;
        }
        return t;
    }
    engine::RenderQueue queue_;
};

TEST_F(StillScreens, MenusAtRestDrawNothingAndWakeOnlyWhenDue) {
    struct Case {
        const char* what;
        std::function<engine::Scene*()> open;
        int wobbles;  // the play button's, in the 10 s measured
    };
    const Case cases[] = {
        {"main menu", [] { return Menu_Scene::createScene(); }, 4},
        {"chapter list", [] { return LevelBigScrollScene::createScene(); }, 0},
        {"level page", [] { return LevelScene::createScene(); }, 0},
    };
    constexpr double kLimit = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        open(c.open());
        step(4 * 60);  // whatever comes in when the screen opens
        engine::Director::getInstance().markDrawn();
        const Tally t = rest(10, kLimit);
        // 0.72 s of wobble at 60 frames a second each time.
        EXPECT_LE(t.drawn, c.wobbles * 45);
        EXPECT_GE(t.drawn, (c.wobbles - 1) * 43);
        // A pass that draws nothing: the end of a wait, or the limit.
        EXPECT_LE(t.wakes - t.drawn, 2 * c.wobbles + 10 / kLimit + 1);
    }
}

}  // namespace

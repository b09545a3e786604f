// The window loop draws a still level not at all, and any change in exactly the next frame.
#include <gtest/gtest.h>

#include "dialogs/TargeLayer_Jelly.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/RenderQueue.h"
#include "engine/ui/Text.h"
#include "platform/sdl/FrameLoop.h"
#include "tests/game/game/SceneFixture.h"

using velmora::desktop::FrameLoop;
using velmora::desktop::FrameWork;

namespace {

class StillFrame : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        loop_ = std::make_unique<FrameLoop>([this] { engine::Director::getInstance().drawScene(queue_); },
                                            [] {}, [] { return 0.0; });
        game_ = start(35);
        // The target intro slides in, holds and leaves; then the board is still.
        while (GameScene_Jelly::blPause && frames_ < 600) frame();
        ASSERT_FALSE(GameScene_Jelly::blPause);
        for (int i = 0; i < 10; ++i) frame();
    }
    // One pass of the window loop; whether it drew.
    bool frame(const std::function<void()>& input = nullptr) {
        ++frames_;
        clock_->advance(1.0 / 60.0);
        return loop_->runFrame(1.0f / 60.0f, input, false).drew;
    }
    // Frames drawn out of the next n.
    int drawnOf(int n) {
        int drawn = 0;
        for (int i = 0; i < n; ++i) drawn += frame() ? 1 : 0;
        return drawn;
    }

    std::unique_ptr<FrameLoop> loop_;
    engine::RenderQueue queue_;
    GameScene_Jelly* game_ = nullptr;
    int frames_ = 0;
};

TEST_F(StillFrame, AStillBoardDrawsNothingAndSleeps) {
    EXPECT_EQ(drawnOf(300), 0);
    // Nothing is timed either: the loop may sleep as long as it likes.
    EXPECT_DOUBLE_EQ(FrameLoop::idleSeconds(0.25), 0.25);
}

TEST_F(StillFrame, EachKindOfChangeDrawsTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;  // keeps changing for a while after
    };
    const Case cases[] = {
        {"label text", [this] { game_->lbMove->setString("7"); }, false},
        {"touch",
         [] {
             auto* d = engine::Director::getInstance().getEventDispatcher();
             d->touchBegan(0, {240, 400});
             d->touchEnded(0, {240, 400});
         },
         false},
        {"instant action",
         [this] {
             game_->nodeBoard->runAction(engine::MoveBy::create(0, {1, 0}));
         },
         false},
        {"moving action",
         [this] {
             game_->nodeBoard->runAction(engine::MoveBy::create(0.5f, {0, 1}));
         },
         true},
        {"dialog", [this] { game_->addChild(TargeLayer_Jelly::create(), 100); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(drawnOf(5), 0);
        c.change();
        EXPECT_TRUE(frame()) << "the frame after the change";
        if (c.moves) {
            EXPECT_EQ(FrameLoop::idleSeconds(0.25), 0.0) << "something moves: no sleeping";
            EXPECT_TRUE(frame());
            // Let it run out before the next case.
            for (int i = 0; i < 300 && frame(); ++i) {
            }
        }
        EXPECT_FALSE(frame()) << "once the change is shown";
    }
}

TEST_F(StillFrame, WhatFallsDueAtTheWakeUpStartsWithOneFrame) {
    const engine::Vec2 from = game_->nodeBoard->getPosition();
    game_->nodeBoard->scheduleOnce(
        [this](float) {
            game_->nodeBoard->runAction(engine::MoveBy::create(1, {60, 0}));
        },
        1, "go");
    // The loop sleeps until the call-back is due, then steps over the sleep.
    const double idle = FrameLoop::idleSeconds(5);
    EXPECT_NEAR(idle, 1, 1e-3);
    clock_->advance(idle);
    EXPECT_TRUE(loop_->runFrameAfterSleep(idle, 1.0f / 60, nullptr, false).drew);
    // One frame of the move, as when every frame runs, not the whole sleep.
    EXPECT_NEAR(game_->nodeBoard->getPosition().x - from.x, 1, 0.1);
}

TEST_F(StillFrame, InputInTheLoopIsDrawnInItsOwnFrame) {
    // The loop takes input after stepping the director and draws after that.
    EXPECT_TRUE(frame([this] { game_->lbScore->setString("123"); }));
    EXPECT_FALSE(frame());
    // Stepping the director, not the loop, leaves the change to be drawn.
    game_->lbMove->setString("3");
    engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    EXPECT_DOUBLE_EQ(FrameLoop::idleSeconds(0.25), 0);
    EXPECT_TRUE(frame());
}

}  // namespace

TEST_F(StillFrame, TheWaitForAFramesTimeComesBetweenDrawingAndPresentingOnly) {
    std::string order;
    double t = 0;
    FrameLoop loop([&] { engine::Director::getInstance().drawScene(queue_), order += "draw "; },
                   [&] { t += 0.001, order += "present "; }, [&] { return t; });
    loop.setPresentWait([&] { t += 0.010, order += "wait "; });
    FrameWork still = loop.runFrame(1.0f / 60.0f, nullptr, false);
    EXPECT_FALSE(still.drew);
    EXPECT_EQ(order, "") << "a pass that draws nothing does not wait for a frame's time";
    FrameWork forced = loop.runFrame(1.0f / 60.0f, nullptr, true);
    EXPECT_EQ(order, "draw wait present ");
    EXPECT_NEAR(forced.present, 0.001, 1e-12) << "the wait is not counted as presenting";
    EXPECT_NEAR(forced.render, 0.0, 1e-12);
}

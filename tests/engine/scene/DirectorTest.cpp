// Scene switching, pause, the frame loop and the clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/View.h"

using namespace engine;

namespace {

// Global because scene destructors write to it, and those can run inside a director reset, outside
// a test body.
std::vector<std::string> gEvents;

// A scene that records its life cycle.
class LoggedScene : public Scene {
public:
    static LoggedScene* create(const std::string& name) {
        auto* s = new LoggedScene();
        s->init();
        s->setName(name);
        // Hands the creation reference to the pool. A scene nobody else retains is therefore
        // released when the pool drains, which is how B goes below.
        s->autorelease();
        return s;
    }
    // The name can still be read here, because the base part of the object is destroyed after this
    // body.
    ~LoggedScene() override { gEvents.push_back(getName() + ":released"); }
    void onEnter() override {
        Scene::onEnter();
        gEvents.push_back(getName() + ":enter");
    }
    void onExit() override {
        Scene::onExit();
        gEvents.push_back(getName() + ":exit");
    }
};

class DirectorTest : public testing::Test {
protected:
    // The reset comes before the clearing of gEvents, so that scenes it releases leave no entries
    // for the new test. The main queue is emptied as well: a call-back left there could hold
    // references to locals of a finished test.
    void SetUp() override {
        Director::reset();
        MainQueue::instance().clear();
        gEvents.clear();
        director().setView(View::create("Velmora", Size(720, 1280)));
    }
    void TearDown() override { Director::reset(); }
    static Director& director() { return Director::getInstance(); }
};

}  // namespace

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextFrameAndReleasesTheOldAfterIt) {
    director().runWithScene(LoggedScene::create("A"));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:enter"}));
    // A raw pointer that is good only up to the frame below, which releases A.
    Scene* a = director().getRunningScene();
    ASSERT_NE(a, nullptr);
    int ticks = 0;
    // Interval 0 asks for a call on each frame, so one tick would show if A still ran in the frame
    // of the switch.
    a->schedule([&](float) { ++ticks; }, 0, "t");

    director().replaceScene(LoggedScene::create("B"));
    director().replaceScene(LoggedScene::create("C"));  // the later call wins
    EXPECT_EQ(director().getRunningScene(), a);
    std::vector<std::string> seen;
    // Copies the log from inside the frame. It shows that posted work still finds A entered and
    // not yet left.
    MainQueue::instance().post([&] { seen = gEvents; });  // runs before the switch
    director().mainLoop(1 / 60.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"A:enter"}));
    EXPECT_EQ(director().getRunningScene()->getName(), "C");
    EXPECT_EQ(ticks, 0);  // cleaned up on the way out
    // B never ran; it went with the frame's pool, and A right after.
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"A:enter", "A:exit", "C:enter", "B:released", "A:released"}));
}

TEST_F(DirectorTest, PauseFreezesActionsAndSchedulesAndResumeContinuesWhereTheyWere) {
    director().runWithScene(Scene::create());
    Node* n = Node::create();
    director().getRunningScene()->addChild(n);
    int ticks = 0;
    // Due after 30 running frames. The test runs 15 before the pause and 15 after it, so the tick
    // lands on the last one.
    n->schedule([&](float) { ++ticks; }, 0.5f, "t");
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    director().stepFrames(15);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3f);
    director().pause();
    EXPECT_TRUE(director().isPaused());
    // Two seconds of frames, enough to finish the move and fire the schedule four times if paused
    // time counted.
    director().stepFrames(120);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3f);
    EXPECT_EQ(ticks, 0);
    director().resume();
    director().stepFrames(15);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3f);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, StoppedLoopDoesNothingUntilStartedAgain) {
    director().runWithScene(Scene::create());
    Node* n = Node::create();
    director().getRunningScene()->addChild(n);
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    bool ran = false;
    // Shows that a stopped loop leaves posted work waiting as well, and does not lose it: it runs
    // on the first frame after the start.
    MainQueue::instance().post([&] { ran = true; });
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    director().stepFrames(10);
    EXPECT_FALSE(ran);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(director().getTotalFrames(), 0u);
    director().startAnimation();
    // One frame of 1/60 s moves the node 60 / 60 = 1 unit. The ten skipped frames are not made up
    // for.
    director().stepFrames(1);
    EXPECT_TRUE(ran);
    EXPECT_NEAR(n->getPositionX(), 1, 1e-3f);
}

TEST_F(DirectorTest, FrameEndDrainsThePoolAndSizesComeFromTheView) {
    // Kept outside the probe, since the probe itself can't be read once it is gone.
    bool died = false;
    struct Probe : Ref {
        bool* died;
        ~Probe() override { *died = true; }
    };
    auto* p = new Probe();
    p->died = &died;
    p->autorelease();
    // No scene is running, yet the frame still drains the pool.
    director().mainLoop(1 / 60.0f);
    EXPECT_TRUE(died);

    // 720 / 480 and 1280 / 853.3333 are both 1.5, so the design fills the frame without bars. That
    // is why the visible origin is zero and the visible height is the whole design height.
    director().getView()->setDesignResolutionSize(480, 853.3333f, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director().getFrameSize(), Size(720, 1280));
    EXPECT_NEAR(director().getVisibleSize().height, 853.333f, 1e-3f);
    EXPECT_NEAR(director().getWinSize().width, 480, 1e-3f);
    EXPECT_EQ(director().getVisibleOrigin(), Vec2());
    director().setAnimationInterval(1 / 30.0);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1 / 30.0);
}

TEST_F(DirectorTest, WallTimeComesFromTheInjectedClock) {
    auto clock = std::make_shared<ManualClock>(1700000000000LL);
    director().setClock(clock);
    EXPECT_EQ(director().getWallMilliseconds(), 1700000000000LL);
    // One advance moves both readings: 1.5 s on the running clock, 1500 ms on the wall time.
    clock->advance(1.5);
    EXPECT_EQ(director().getWallMilliseconds(), 1700000001500LL);
    EXPECT_DOUBLE_EQ(director().getClock().nowSeconds(), 1.5);
    // The wall time can also be set outright, even backwards.
    clock->setWallMilliseconds(42);
    EXPECT_EQ(director().getWallMilliseconds(), 42);
    director().setClock(nullptr);  // back to the system clock
    EXPECT_GT(director().getWallMilliseconds(), 1600000000000LL);
}

TEST_F(DirectorTest, ResetDropsScenesAndHandsOutFreshServices) {
    director().runWithScene(LoggedScene::create("A"));
    Scheduler* before = director().getScheduler();
    // Keeps the old scheduler alive, so that the new one can't be given the same address and make
    // the comparison below fail by chance.
    RefPtr<Scheduler> keep(before);
    director().pause();
    Director::reset();
    // No frame has run, so the creation reference of A was still in the pool. Its release here
    // shows that the reset lets go of that one too.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A:enter", "A:exit", "A:released"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_NE(director().getScheduler(), before);
    EXPECT_FALSE(director().isPaused());
    EXPECT_EQ(director().getView(), nullptr);
    // Without a view there is nothing to measure, and the size comes back empty.
    EXPECT_EQ(director().getVisibleSize(), Size());
}

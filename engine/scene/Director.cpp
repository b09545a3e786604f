// The director and the frame loop.
#include "engine/scene/Director.h"

#include <algorithm>
#include <limits>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Redraw.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/View.h"

namespace engine {

namespace {
// Keeps the process-wide director and drives each frame through it. A scene asked for by
// replaceScene waits in next_ until mainLoop switches to it, and the one it replaces stays in
// leaving_ until that frame ends. Drawing is separate: drawScene only fills a queue, while
// needsRedraw and secondsUntilWork tell the platform whether to draw and how long it may sleep.
Director* gDirector = nullptr;
}

Director& Director::getInstance() {
    // Never destroyed: nodes living in other static objects may still talk
    // to it while the process ends.
    if (!gDirector) gDirector = new Director();
    return *gDirector;
}

Director::Director()
    : scheduler_(adoptRef(new Scheduler())),
      actionManager_(adoptRef(new ActionManager())),
      eventDispatcher_(adoptRef(new EventDispatcher())),
      clock_(std::make_shared<SystemClock>()) {}

Director::~Director() = default;

void Director::reset() {
    Director& d = getInstance();
    // The members are emptied before onExit runs, so code called from it finds no running scene.
    // The scenes leave and the pool drains before the services are replaced.
    RefPtr<Scene> running = std::move(d.running_);
    RefPtr<Scene> next = std::move(d.next_);
    RefPtr<Scene> leaving = std::move(d.leaving_);
    d.running_ = nullptr;
    d.next_ = nullptr;
    d.leaving_ = nullptr;
    if (running) {
        running->onExit();
        running->cleanup();
    }
    running.reset();
    next.reset();
    leaving.reset();
    AutoreleasePool::current().drain();
    d.scheduler_ = adoptRef(new Scheduler());
    d.actionManager_ = adoptRef(new ActionManager());
    d.eventDispatcher_ = adoptRef(new EventDispatcher());
    d.view_ = nullptr;
    d.clock_ = std::make_shared<SystemClock>();
    d.paused_ = false;
    d.animating_ = true;
    d.displayStats_ = false;
    d.animationInterval_ = 1.0 / 60.0;
    d.frames_ = 0;
    Redraw::request();
}

void Director::setView(View* view) {
    view_ = view;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size();
}
Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}
Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size();
}
Size Director::getFrameSize() const {
    return view_ ? view_->getFrameSize() : Size();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    next_ = scene;
}

void Director::switchScene() {
    RefPtr<Scene> next = std::move(next_);
    // Emptied before onExit and onEnter are called, so a replaceScene made inside either is kept
    // for the next frame.
    next_ = nullptr;
    // Asking for the scene already running must not exit and clean it up.
    if (next == running_) return;
    if (running_) {
        running_->onExit();
        running_->cleanup();
        leaving_ = running_;
    }
    // Set before onEnter, so that code entering the scene already finds it as the running one.
    running_ = next;
    running_->onEnter();
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    ++frames_;
    // Tasks from other threads change what shows through the setters, like
    // everything else; a picture arriving in the cache draws nothing.
    MainQueue::instance().drain();
    // Comes after the main-thread tasks, so a scene they ask for takes over in this same frame;
    // one asked for during the updates below waits for the next.
    if (next_) {
        switchScene();
        Redraw::request();
    }
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    AutoreleasePool::current().drain();
    leaving_ = nullptr;
}

void Director::stepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) mainLoop(dt);
}

void Director::drawScene(RenderQueue& queue) {
    queue.clear();
    if (running_) running_->visit(queue, AffineTransform::identity(), 255);
}

bool Director::needsRedraw() const {
    return Redraw::pending();
}

void Director::markDrawn() {
    Redraw::markDrawn();
}

double Director::secondsUntilWork() const {
    if (!animating_) return std::numeric_limits<double>::infinity();
    // Tested before the pause, because a paused loop still switches scenes and runs main-thread
    // tasks.
    if (next_ || MainQueue::instance().pending() > 0) return 0;
    // Paused, nothing moves by itself.
    if (paused_) return std::numeric_limits<double>::infinity();
    // A waiting action (a delay, a paused timeline) lets the loop sleep.
    return std::min(actionManager_->secondsUntilChange(), scheduler_->secondsUntilNextCall());
}

void Director::setClock(std::shared_ptr<Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

}  // namespace engine

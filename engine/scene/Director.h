// The one director: runs the scene, steps the frame, owns the engine services.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Clock.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class RenderQueue;
class Scene;
class Scheduler;
class View;

class Director {
public:
    // The process-wide director.
    static Director& getInstance();
    // Back to a fresh state (tests): no view or scenes, new scheduler,
    // action manager and event dispatcher, unpaused, animating, 1/60 s,
    // the system clock; drains the autorelease pool. Nodes made before keep
    // the old services and are no longer stepped.
    static void reset();

    // --- view and sizes (all zero while there is no view) ---
    void setView(View* view);
    View* getView() const { return view_.get(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The design resolution.
    Size getWinSize() const;
    // The frame, in pixels.
    Size getFrameSize() const;

    // --- scenes ---
    // Makes scene the running one at once (onEnter). With a scene already
    // running it acts as replaceScene.
    void runWithScene(Scene* scene);
    // At the start of the next frame the running scene exits and is cleaned
    // up, and scene enters; the old scene is released after that frame. A
    // later call before the switch wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    // Whether a replaced scene waits for the next frame to take over.
    bool hasPendingScene() const { return next_ != nullptr; }

    // --- the frame loop ---
    // While paused, schedules and actions stand still (input still arrives).
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // A stopped loop does nothing at all on mainLoop.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // One frame of dt seconds: run main-thread tasks, switch to a pending
    // scene, step the scheduler and then the actions (unless paused), drain
    // the autorelease pool, drop a replaced scene.
    void mainLoop(float dt);
    // n frames of dt seconds each, for headless runs.
    void stepFrames(int n, float dt = 1.0f / 60.0f);
    // Frames run so far (stopped frames not counted).
    uint64_t getTotalFrames() const { return frames_; }
    // Clears queue and fills it with the running scene's drawing.
    void drawScene(RenderQueue& queue);

    // --- drawing only what changed ---
    // Whether anything shown may have changed since the last markDrawn():
    // a node property (set by code, an action or a task from another
    // thread), a scheduled call-back, input or a scene switch
    // (engine/scene/Redraw.h). An action that only waits asks for nothing.
    bool needsRedraw() const;
    // The platform has presented the current state.
    void markDrawn();
    // Seconds until a frame could change something by itself: 0 while an
    // action moves something, a per-frame schedule, a main-thread task or a
    // scene switch is waiting; else the sooner of the end of the waiting
    // actions' waits (Action::secondsUntilChange) and the next interval
    // call-back; infinity when only input can (also while paused or stopped).
    double secondsUntilWork() const;

    // --- time ---
    // The clock used for frame timing and wall time; null restores the
    // system clock.
    void setClock(std::shared_ptr<Clock> clock);
    Clock& getClock() const { return *clock_; }
    int64_t getWallMilliseconds() const { return clock_->wallMilliseconds(); }

    // --- services ---
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director();
    void switchScene();

    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;
    RefPtr<EventDispatcher> eventDispatcher_;
    RefPtr<View> view_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<Scene> leaving_;
    std::shared_ptr<Clock> clock_;
    bool paused_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
    uint64_t frames_ = 0;
};

}  // namespace engine

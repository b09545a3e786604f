// The window loop's pass: step, input, draw what changed.
#include "platform/sdl/FrameLoop.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace velmora::desktop {

// A pass steps the director before it takes input, so a change made by either is seen by the
// redraw check after them and drawn in that same pass. The render, present and clock callables are
// called without a null check and must be set; the input callable and the present wait may be
// empty.
FrameLoop::FrameLoop(std::function<void()> render, std::function<void()> present, std::function<double()> now)
    : render_(std::move(render)), present_(std::move(present)), now_(std::move(now)) {}

FrameWork FrameLoop::runFrame(float dt, const std::function<void()>& input, bool force) {
    auto& director = engine::Director::getInstance();
    FrameWork work;
    double t0 = now_();
    director.mainLoop(dt);
    if (input) input();
    double t1 = now_();
    work.update = t1 - t0;
    if (!force && !director.needsRedraw()) return work;
    render_();
    double t2 = now_();
    work.render = t2 - t1;
    if (presentWait_) {
        presentWait_();
        // Reading the clock again keeps the wait out of both the render and the present time.
        t2 = now_();
    }
    present_();
    work.present = now_() - t2;
    work.drew = true;
    // Setters run while drawing (lazy layouts) are in this frame already.
    director.markDrawn();
    ++drawn_;
    return work;
}

FrameWork FrameLoop::runFrameAfterSleep(double elapsed, float frameSeconds,
                                        const std::function<void()>& input, bool force) {
    // Sleeping 0.5 s with frames of 1/60 s steps about 0.483 s here, then one whole frame.
    if (elapsed > frameSeconds) {
        double t0 = now_();
        engine::Director::getInstance().mainLoop(static_cast<float>(elapsed - frameSeconds));
        double asleep = now_() - t0;
        FrameWork work = runFrame(frameSeconds, input, force);
        work.update += asleep;
        return work;
    }
    return runFrame(static_cast<float>(elapsed), input, force);
}

double FrameLoop::idleSeconds(double limit) {
    auto& director = engine::Director::getInstance();
    if (director.needsRedraw()) return 0;
    // A negative time until work becomes 0, so the caller gets no negative wait.
    return std::max(0.0, std::min(limit, director.secondsUntilWork()));
}

}  // namespace velmora::desktop

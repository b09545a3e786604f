// One pass of the window loop: step the game, take input, draw only when
// something shown changed, and say how long the loop may sleep.
#pragma once

#include <functional>

namespace velmora::desktop {

// Seconds spent in each part of one pass.
struct FrameWork {
    bool drew = false;
    double update = 0;  // director step and input
    double render = 0;  // scene walk and drawing
    double present = 0;
};

class FrameLoop {
public:
    // render draws the running scene; present shows it; now reads a
    // steady clock in seconds (for the timings only).
    FrameLoop(std::function<void()> render, std::function<void()> present, std::function<double()> now);

    // Steps the director by dt, then runs input, then draws and presents
    // when anything shown changed since the last frame drawn, or when force
    // is set (an exposed or resized window).
    FrameWork runFrame(float dt, const std::function<void()>& input, bool force);
    // The same after the loop slept: the time slept, less one frame, passes
    // first in a director step of its own (nothing falls due in it: the loop
    // slept until the first thing due), and then a frame of frameSeconds
    // runs, so what falls due at the wake-up (a call-back starting an
    // animation) starts with one frame's time, as when every frame runs.
    FrameWork runFrameAfterSleep(double elapsed, float frameSeconds, const std::function<void()>& input,
                                 bool force);

    // How long the loop may wait for input before the next pass: 0 while
    // anything moves or a change waits to be drawn, else the time to the
    // next timed call-back, never more than limit.
    static double idleSeconds(double limit);

    // Called between drawing a frame and presenting it, outside the timings:
    // the window loop waits there for the frame's time.
    void setPresentWait(std::function<void()> wait) { presentWait_ = std::move(wait); }

    // Frames drawn so far.
    long framesDrawn() const { return drawn_; }

private:
    std::function<void()> render_, present_, presentWait_;
    std::function<double()> now_;
    long drawn_ = 0;
};

}  // namespace velmora::desktop

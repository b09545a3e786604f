// When the window loop starts a frame and when it shows it. Each frame is
// due one interval after the one before, on a steady clock, so a late
// wake-up or a longer frame does not push every later frame late. A frame
// starts early enough to be drawn by its time (the longest recent frame's
// work, plus a margin), and is shown at that time, not when drawing ends.
#pragma once

#include <array>

namespace velmora::desktop {

class FramePacer {
public:
    explicit FramePacer(double interval);

    // The loop starts, or slept for input or stopped: the next frame is
    // shown as soon as it is drawn, and the frames after it follow from it.
    void restart(double now);
    // A pass ended at now after work seconds of stepping and drawing (0 if
    // it drew nothing). The next frame is due one interval after this one
    // was; when this one came more than half an interval late (a stall),
    // the next is due one interval after now: the missed frames are not
    // made up in a burst.
    void frameDone(double now, double work);

    // When the frame being made is to be shown.
    double presentAt() const { return presentAt_; }
    // When to start making it.
    double wakeAt() const { return presentAt_ - lead(); }
    // How long before its time a frame starts: the longest work of the
    // recent frames, plus a margin, never more than an interval.
    double lead() const;

    // Slack for the wake-up and for work longer than any seen recently.
    static constexpr double kMarginSeconds = 0.002;
    // Frames whose work sets the lead: two seconds, so the frame of the
    // last cleared chain (effects starting) still counts at the next one.
    static constexpr int kRecentFrames = 120;

private:
    double interval_;
    double presentAt_ = 0;
    bool anchored_ = false;
    std::array<double, kRecentFrames> work_{};
    int next_ = 0;
};

// Sleeps until t on the steady clock (monotonicSeconds): in the kernel until
// a margin before t, then reading the clock for the rest, so the wake-up is
// not late by a timer's slack. The margin follows how late the kernel's
// recent wake-ups came (the latest of them, plus a little): the clock is
// read no longer than it takes to stay on time on this machine.
class PreciseSleeper {
public:
    PreciseSleeper();
    void sleepUntil(double t);
    // A kernel wake-up aimed at aimed came at woke.
    void recordWake(double aimed, double woke);
    double margin() const;

    // Before any wake-up was seen, and the bounds the margin keeps to.
    static constexpr double kFirstMargin = 0.0002;
    static constexpr double kLeastMargin = 0.00005;
    static constexpr double kMostMargin = 0.001;
    // Added to the latest recent lateness.
    static constexpr double kSlack = 0.00002;
    // Wake-ups that set the margin: two seconds of frames.
    static constexpr int kRecentWakes = 120;

private:
    std::array<double, kRecentWakes> late_;
    int next_ = 0;
};

// A PreciseSleeper of the calling thread's own.
void sleepUntil(double t);
// Sleeps until about t, in the kernel only (no spinning).
void sleepUntilCoarse(double t);
// The steady clock the two above sleep on, in seconds.
double monotonicSeconds();
// Lets this thread's timed sleeps wake on time rather than up to the
// default timer slack late.
void tightenTimerSlack();

}  // namespace velmora::desktop

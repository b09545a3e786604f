// Frame deadlines and the precise sleep the window loop keeps them with.
#include "platform/sdl/FramePacer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace velmora::desktop {

namespace {

// Splits seconds on the monotonic clock into whole seconds and nanoseconds for the absolute sleep;
// floor keeps the nanosecond part from going negative.
timespec toTimespec(double t) {
    timespec ts;
    double whole = std::floor(t);
    ts.tv_sec = static_cast<time_t>(whole);
    ts.tv_nsec = static_cast<long>((t - whole) * 1e9);
    // The product can round up to a full second, which clock_nanosleep would reject as invalid.
    if (ts.tv_nsec >= 1000000000L) ts.tv_sec += 1, ts.tv_nsec -= 1000000000L;
    return ts;
}

}  // namespace

FramePacer::FramePacer(double interval) : interval_(interval) {}

void FramePacer::restart(double now) {
    presentAt_ = now;
    anchored_ = false;
}

void FramePacer::frameDone(double now, double work) {
    work_[next_] = work;
    next_ = (next_ + 1) % kRecentFrames;
    // With 16.7 ms frames, one due at 100 ms and done at 105 makes the next due at 116.7; done at
    // 110 it counts as a stall, and the next is due at 126.7.
    if (!anchored_ || now > presentAt_ + interval_ / 2)
        presentAt_ = now + interval_;
    else
        presentAt_ += interval_;
    anchored_ = true;
}

double FramePacer::lead() const {
    // Slots not yet filled hold 0, so the lead starts at the bare margin.
    double longest = *std::max_element(work_.begin(), work_.end());
    return std::min(interval_, longest + kMarginSeconds);
}

double monotonicSeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void sleepUntilCoarse(double t) {
    timespec ts = toTimespec(t);
    // The deadline is absolute, so resuming after a signal does not lengthen the sleep.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

PreciseSleeper::PreciseSleeper() {
    // These values hold the margin at kFirstMargin or above until all the slots are overwritten.
    late_.fill(kFirstMargin - kSlack);
}

void PreciseSleeper::recordWake(double aimed, double woke) {
    late_[next_] = std::max(0.0, woke - aimed);
    next_ = (next_ + 1) % kRecentWakes;
}

double PreciseSleeper::margin() const {
    double latest = *std::max_element(late_.begin(), late_.end());
    return std::clamp(latest + kSlack, kLeastMargin, kMostMargin);
}

void PreciseSleeper::sleepUntil(double t) {
    const double aimed = t - margin();
    // With less than the margin left, the kernel sleep is skipped and no lateness is recorded.
    if (aimed > monotonicSeconds()) {
        sleepUntilCoarse(aimed);
        recordWake(aimed, monotonicSeconds());
    }
    while (monotonicSeconds() < t) {
    }
}

void sleepUntil(double t) {
    static thread_local PreciseSleeper sleeper;
    sleeper.sleepUntil(t);
}

void tightenTimerSlack() {
#ifdef __linux__
    // The slack is 1 ns because 0 would restore the default.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

}  // namespace velmora::desktop

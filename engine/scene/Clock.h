// Where the engine reads time: the system clock, or a clock tests drive.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds from an arbitrary start, never going back (frame timing).
    virtual double nowSeconds() = 0;
    // Milliseconds since 1970 (time stamps, random seeds).
    virtual int64_t wallMilliseconds() = 0;
};

// The machine's steady and wall clocks.
class SystemClock : public Clock {
public:
    double nowSeconds() override;
    int64_t wallMilliseconds() override;
};

// Stands still until advanced; the wall time moves along with it.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t wallStartMilliseconds = 0) : wallStart_(wallStartMilliseconds) {}
    double nowSeconds() override { return now_; }
    int64_t wallMilliseconds() override { return wallStart_ + static_cast<int64_t>(now_ * 1000.0 + 0.5); }
    // Moves both clocks forward by seconds.
    void advance(double seconds) { now_ += seconds; }
    // Sets the wall time reported now (the steady clock is unchanged).
    void setWallMilliseconds(int64_t ms) { wallStart_ = ms - static_cast<int64_t>(now_ * 1000.0 + 0.5); }

private:
    double now_ = 0;
    int64_t wallStart_;
};

}  // namespace engine

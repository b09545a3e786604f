// A tiny fixed-seed generator, so scattered details come out the same on every run and machine.
#pragma once

#include <cstdint>

namespace assetgen::art {

class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // Uniform in [0, 1).
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

}  // namespace assetgen::art

// Small deterministic random source for the level generator (one per level, fixed seed).
#pragma once

#include <cstdint>

namespace levelgen {

// splitmix64: tiny, well mixed, and identical on every platform and compiler.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform integer in [0, n); n must be above 0.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // Uniform real in [0, 1), built from 53 bits so it is exact everywhere.
    double real() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    bool chance(double p) { return real() < p; }

private:
    uint64_t state_;
};

}  // namespace levelgen

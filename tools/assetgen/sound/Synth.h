// A tiny deterministic synthesiser: oscillators, FM voices, filtered noise and envelopes, mono 44.1 kHz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, decay, sustain level, release (seconds); the note holds for its own duration.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.6;
    double release = 0.1;
    // When above 0 the level also decays exponentially with this time constant.
    double fade = 0;
};

// Fixed-seed generator so noise and random scatter are identical on every run.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 1) {}
    double uniform();  // 0..1
    double bipolar() { return uniform() * 2 - 1; }

private:
    uint32_t state_;
};

class Buffer {
public:
    std::vector<float> samples;

    // Envelope level at time t of a note held for `hold` seconds.
    static double level(const Envelope& e, double t, double hold);
    // A tone gliding from f0 to f1 (exponentially) with band-limited harmonics.
    void tone(double start, double hold, double f0, double f1, Wave wave, double amp, const Envelope& env,
              double vibratoHz = 0, double vibratoDepth = 0);
    // Two-operator FM: carrier fc, modulator fc * ratio, index falling from i0 to i1.
    void fm(double start, double hold, double fc, double ratio, double i0, double i1, double amp,
            const Envelope& env);
    // Noise through a one-pole low-pass whose cut-off sweeps from c0 to c1 Hz; highPass keeps the rest.
    void noise(double start, double hold, double c0, double c1, bool highPass, double amp,
               const Envelope& env, Rng& rng);
    // Scales the peak to `peak` and fades the first and last few milliseconds.
    void finish(double peak = 0.85, bool fadeEdges = true);
    double seconds() const { return samples.size() / static_cast<double>(kSampleRate); }
};

}  // namespace assetgen

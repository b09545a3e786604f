// Oscillators, FM, noise and envelopes for the sound generator.
#include "tools/assetgen/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {
// Defined here because M_PI is not part of standard C++.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
}  // namespace

double Rng::uniform() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Uses the low 24 bits, so the result can be 0 but stays below 1; callers rely on that when
    // they scale and truncate it.
    return (state_ & 0xFFFFFF) / static_cast<double>(0x1000000);
}

namespace {

// The envelope before release, and from the release on the level reached at `hold`.
double sustainLevel(const Envelope& e, double t) {
    double v;
    if (t < e.attack) {
        // An attack of 0 skips this branch for t of 0 or more, so there is no division by zero; a
        // decay of 0 skips the next one likewise.
        v = t / e.attack;
    } else if (t < e.attack + e.decay) {
        // Linear from 1 down to the sustain level. With attack 0.005, decay 0.1 and sustain 0.6, t
        // = 0.055 is halfway and gives 0.8.
        v = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    } else {
        v = e.sustain;
    }
    // Counted from the end of the attack, where the factor is 1, so the level doesn't jump there.
    if (e.fade > 0 && t > e.attack) v *= std::exp(-(t - e.attack) / e.fade);
    return v;
}

// atHold is the level at `hold`, worked out once per note by the caller rather than for each
// sample. Starting the release from it avoids a click even if the note ends during its attack or
// decay.
double levelWith(const Envelope& e, double t, double hold, double atHold) {
    if (t < 0) return 0;
    if (t <= hold) return sustainLevel(e, t);
    // The floor keeps a release of 0 from dividing by zero.
    double r = (t - hold) / std::max(e.release, 1e-4);
    return r >= 1 ? 0 : atHold * (1 - r);
}

}  // namespace

double Buffer::level(const Envelope& e, double t, double hold) {
    return levelWith(e, t, hold, sustainLevel(e, hold));
}

void Buffer::tone(double start, double hold, double f0, double f1, Wave wave, double amp, const Envelope& env,
                  double vibratoHz, double vibratoDepth) {
    size_t first = static_cast<size_t>(start * kSampleRate);
    size_t count = static_cast<size_t>((hold + env.release) * kSampleRate);
    // The buffer only grows, with silence, and the voice is added to what is there, so notes may
    // overlap and come in any order. start must not be negative.
    if (first + count > samples.size()) samples.resize(first + count, 0.0f);
    const double atHold = sustainLevel(env, hold);
    // The phase is summed sample by sample because f can change; computing it as f * t would
    // distort the glide.
    double phase = 0;
    for (size_t n = 0; n < count; ++n) {
        double t = n / static_cast<double>(kSampleRate);
        // The glide ends with the hold and the release stays on f1. A hold of 0 goes straight to
        // f1.
        double k = hold > 0 ? std::min(1.0, t / hold) : 1.0;
        // Equal times give equal ratios: 220 to 440 Hz passes 311 Hz halfway. Both frequencies
        // must be above 0.
        double f = f0 == f1 ? f0 : f0 * std::pow(f1 / f0, k);
        if (vibratoDepth > 0) f *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
        phase += kTwoPi * f / kSampleRate;
        // Keeps harmonics under about 20 kHz, below half the sample rate, to prevent aliasing. At
        // 2000 Hz that allows 10; the fundamental is kept in any case.
        int maxH = std::max(1, static_cast<int>(kSampleRate / 2.2 / f));
        // Harmonics sin(h * phase) by the Chebyshev recurrence: one sin and one cos per sample.
        double s1 = std::sin(phase), c1 = std::cos(phase);
        double prev = 0, cur = s1;
        double v = 0;
        int top = wave == Wave::Sine ? 1 : wave == Wave::Triangle ? 9 : wave == Wave::Square ? 11 : 12;
        top = std::min(top, maxH);
        for (int h = 1; h <= top; ++h) {
            switch (wave) {
                case Wave::Sine:
                    v += cur;
                    break;
                case Wave::Triangle:
                    // Odd harmonics with alternating signs: +1, -1/9, +1/25 and so on.
                    if (h % 2) v += ((h / 2) % 2 ? -1 : 1) * cur / (h * h);
                    break;
                case Wave::Square:
                    if (h % 2) v += cur / h;
                    break;
                case Wave::Saw:
                    v += cur / h;
                    break;
            }
            // sin((h+1)p) = 2 cos(p) sin(hp) - sin((h-1)p), which is why prev starts at 0, the
            // sine of 0.
            double next = 2 * c1 * cur - prev;
            prev = cur;
            cur = next;
        }
        // These factors scale each series to its standard waveform; square and saw are then turned
        // down further.
        if (wave == Wave::Triangle) v *= 8 / (kPi * kPi);
        if (wave == Wave::Square) v *= 4 / kPi * 0.7;
        if (wave == Wave::Saw) v *= 2 / kPi * 0.6;
        samples[first + n] += static_cast<float>(amp * levelWith(env, t, hold, atHold) * v);
    }
}

void Buffer::fm(double start, double hold, double fc, double ratio, double i0, double i1, double amp,
                const Envelope& env) {
    size_t first = static_cast<size_t>(start * kSampleRate);
    size_t count = static_cast<size_t>((hold + env.release) * kSampleRate);
    if (first + count > samples.size()) samples.resize(first + count, 0.0f);
    const double atHold = sustainLevel(env, hold);
    // Unlike the glide in tone(), the index keeps moving through the release.
    double total = hold + env.release;
    for (size_t n = 0; n < count; ++n) {
        double t = n / static_cast<double>(kSampleRate);
        double index = i0 + (i1 - i0) * std::min(1.0, t / total);
        double v = std::sin(kTwoPi * fc * t + index * std::sin(kTwoPi * fc * ratio * t));
        samples[first + n] += static_cast<float>(amp * levelWith(env, t, hold, atHold) * v);
    }
}

void Buffer::noise(double start, double hold, double c0, double c1, bool highPass, double amp,
                   const Envelope& env, Rng& rng) {
    size_t first = static_cast<size_t>(start * kSampleRate);
    size_t count = static_cast<size_t>((hold + env.release) * kSampleRate);
    if (first + count > samples.size()) samples.resize(first + count, 0.0f);
    const double atHold = sustainLevel(env, hold);
    double low = 0;
    double total = hold + env.release;
    for (size_t n = 0; n < count; ++n) {
        double t = n / static_cast<double>(kSampleRate);
        double cut = c0 * std::pow(c1 / c0, std::min(1.0, t / total));
        // Smoothing factor of the one-pole filter for this cut-off: 1000 Hz gives about 0.13, and
        // a higher cut-off follows the input more closely.
        double a = 1 - std::exp(-kTwoPi * cut / kSampleRate);
        double x = rng.bipolar();
        low += a * (x - low);
        // The high-pass is what the low-pass leaves over. The low-passed signal has lost energy,
        // so it is raised by 1.6.
        double v = highPass ? x - low : low * 1.6;
        samples[first + n] += static_cast<float>(amp * levelWith(env, t, hold, atHold) * v);
    }
}

void Buffer::finish(double peak, bool fadeEdges) {
    float top = 0;
    for (float s : samples) {
        // A recipe that produced no number is a generator fault, not a sound.
        if (!std::isfinite(s)) {
            std::fprintf(stderr, "assetgen: a sound recipe produced a non-finite sample\n");
            std::exit(1);
        }
        // A NaN would pass through this max unnoticed, so the check above has to look at each
        // sample.
        top = std::max(top, std::fabs(s));
    }
    if (top > 0) {
        // Also lifts quiet sounds: a top of 1.7 gives a gain of 0.5, a top of 0.17 a gain of 5.
        // Silence is skipped to avoid dividing by zero.
        float g = static_cast<float>(peak / top);
        for (float& s : samples) s *= g;
    }
    if (!fadeEdges) return;
    // 132 samples at each end, or half the buffer if it is shorter, so the two ramps never
    // overlap.
    size_t ramp = std::min(samples.size() / 2, static_cast<size_t>(0.003 * kSampleRate));
    for (size_t i = 0; i < ramp; ++i) {
        float g = static_cast<float>(i) / ramp;
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

}  // namespace assetgen

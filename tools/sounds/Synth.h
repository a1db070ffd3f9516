#pragma once

// Small offline synthesis kit for the game's sound effects: deterministic noise,
// oscillators, filters and envelopes over float buffers at one sample rate.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double TimeOf(int sample) { return static_cast<double>(sample) / kRate; }

/// xorshift64*: the same numbers on every machine for the same seed.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    /// Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [-1, 1).
    double Bipolar() { return Unit() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    uint64_t state_;
};

/// Band-pass / low-pass biquad (RBJ cookbook) whose centre may move every sample.
class Biquad {
public:
    enum class Kind { LowPass, BandPass, HighPass };
    explicit Biquad(Kind kind) : kind_(kind) {}
    void Set(double frequency, double q) {
        frequency = std::clamp(frequency, 10.0, kRate * 0.45);
        const double w = kTwoPi * frequency / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind_) {
            case Kind::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
            case Kind::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
            case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
        return y;
    }

private:
    Kind kind_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// A phase accumulator, so that sweeps glide without jumps.
class Phase {
public:
    /// Advances by one sample at `frequency` Hz; returns the phase in cycles before the step.
    double Step(double frequency) {
        const double p = cycles_;
        cycles_ += frequency / kRate;
        cycles_ -= std::floor(cycles_);
        return p;
    }

private:
    double cycles_ = 0.0;
};

inline double Sine(double cycles) { return std::sin(kTwoPi * cycles); }
inline double Triangle(double cycles) { return 1.0 - 4.0 * std::abs(cycles - std::floor(cycles + 0.5)); }
/// Square-ish wave from its first odd harmonics (bright but not harsh).
inline double SoftSquare(double cycles, int harmonics = 4) {
    double v = 0;
    for (int k = 0; k < harmonics; ++k) v += Sine(cycles * (2 * k + 1)) / (2 * k + 1);
    return v * 0.9;
}
/// Saw-ish wave from its first harmonics.
inline double SoftSaw(double cycles, int harmonics = 8) {
    double v = 0;
    for (int k = 1; k <= harmonics; ++k) v += Sine(cycles * k) / k;
    return v * 0.6;
}

/// Exponential decay with time constant `tau` seconds, after a linear attack.
inline double Pluck(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

/// Linear ramp in, hold, ramp out over [0, length].
inline double Window(double t, double length, double in, double out) {
    if (t < 0 || t > length) return 0;
    double g = 1.0;
    if (t < in) g = t / in;
    if (t > length - out) g = std::min(g, (length - t) / out);
    return g;
}

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// Adds `source` into `target` starting at `offset` samples, scaled by `gain`.
inline void Mix(Buffer& target, const Buffer& source, int offset, double gain = 1.0) {
    if (target.size() < source.size() + offset) target.resize(source.size() + offset, 0.0f);
    for (size_t i = 0; i < source.size(); ++i) target[i + offset] += static_cast<float>(source[i] * gain);
}

/// Short fades at both ends so an effect never starts or stops with a click.
inline void FadeEnds(Buffer& b, double inSeconds = 0.002, double outSeconds = 0.012) {
    const int in = std::min<int>(Samples(inSeconds), static_cast<int>(b.size()));
    const int out = std::min<int>(Samples(outSeconds), static_cast<int>(b.size()));
    for (int i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

/// Scales the buffer so that its loudest sample reaches `peak` (of full scale).
inline void Normalize(Buffer& b, double peak) {
    float loudest = 0;
    for (float s : b) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float g = static_cast<float>(peak / loudest);
    for (float& s : b) s *= g;
}

/// Noise filtered so that it repeats seamlessly every `length` samples: the filter
/// runs over the noise twice and only the second pass is kept, so its state at the
/// end of the loop is the state it had at the start.
template <class Filter>
Buffer LoopedFilteredNoise(int length, uint64_t seed, Filter filter) {
    Noise noise(seed);
    Buffer white(static_cast<size_t>(length));
    for (float& s : white) s = static_cast<float>(noise.Bipolar());
    Buffer out(static_cast<size_t>(length));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < length; ++i) {
            const double y = filter(white[static_cast<size_t>(i)], i);
            if (pass == 1) out[static_cast<size_t>(i)] = static_cast<float>(y);
        }
    }
    return out;
}

}  // namespace synth

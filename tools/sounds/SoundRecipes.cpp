#include "SoundRecipes.h"

using namespace synth;

namespace {

/// 1 until the last 5 ms of a part of `seconds`, then down to 0: parts never end in a click.
double TailFade(double t, double seconds) { return std::clamp((seconds - t) / 0.005, 0.0, 1.0); }

/// A tone of `seconds` at `hz` with a plucked envelope, made by `wave`.
template <class Wave>
Buffer Tone(double seconds, double hz, double attack, double tau, Wave wave) {
    Buffer b(static_cast<size_t>(Samples(seconds)));
    Phase phase;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        b[i] = static_cast<float>(wave(phase.Step(hz), t) * Pluck(t, attack, tau) * TailFade(t, seconds));
    }
    return b;
}

/// A burst of filtered noise (clicks, thuds, hiss).
Buffer NoiseBurst(double seconds, uint64_t seed, Biquad::Kind kind, double hz, double q, double tau) {
    Buffer b(static_cast<size_t>(Samples(seconds)));
    Noise noise(seed);
    Biquad filter(kind);
    filter.Set(hz, q);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        b[i] = static_cast<float>(filter.Process(noise.Bipolar()) * Pluck(t, 0.001, tau) * TailFade(t, seconds));
    }
    return b;
}

/// A bell: inharmonic partials that die away, the higher ones faster.
Buffer Bell(double seconds, double hz, double tau) {
    static constexpr double kRatios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static constexpr double kGains[] = {1.0, 0.5, 0.35, 0.2, 0.12};
    Buffer b(static_cast<size_t>(Samples(seconds)));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        double v = 0;
        for (int k = 0; k < 5; ++k) v += kGains[k] * std::sin(kTwoPi * hz * kRatios[k] * t) * std::exp(-t * (1 + k) / tau);
        b[i] = static_cast<float>(v * Window(t, seconds, 0.002, 0.01));
    }
    return b;
}

auto kSine = [](double c, double) { return Sine(c) + 0.25 * Sine(2 * c); };
auto kSquare = [](double c, double) { return SoftSquare(c); };
auto kTriangle = [](double c, double) { return Triangle(c); };

Buffer Accept() {
    // Two quick rising blips: "yes".
    Buffer b;
    Mix(b, Tone(0.06, 1046.5, 0.003, 0.025, kSine), 0);
    Mix(b, Tone(0.10, 1568.0, 0.003, 0.035, kSine), Samples(0.05));
    return b;
}

Buffer Decline() {
    // Two falling, buzzier blips: "no".
    Buffer b;
    Mix(b, Tone(0.09, 523.3, 0.003, 0.04, kTriangle), 0);
    Mix(b, Tone(0.13, 392.0, 0.003, 0.05, kTriangle), Samples(0.08));
    return b;
}

Buffer BuyButton() {
    // Ka-ching: a register's click, then a bright two-bell chime.
    Buffer b;
    Mix(b, NoiseBurst(0.03, 11, Biquad::Kind::BandPass, 3000, 2.0, 0.006), 0, 2.5);
    Mix(b, NoiseBurst(0.03, 12, Biquad::Kind::BandPass, 2200, 2.0, 0.006), Samples(0.045), 2.0);
    Mix(b, Bell(0.45, 2093.0, 0.35), Samples(0.07), 0.5);
    Mix(b, Bell(0.42, 2637.0, 0.30), Samples(0.09), 0.45);
    return b;
}

Buffer Coin() {
    // The classic pick-up chime: B5 then a ringing E6.
    Buffer b;
    Mix(b, Tone(0.08, 987.8, 0.002, 0.5, kSquare), 0);
    Mix(b, Tone(0.36, 1318.5, 0.002, 0.12, kSquare), Samples(0.075));
    return b;
}

/// A brassy note: a saw through a low-pass that opens with the attack, with vibrato.
Buffer Brass(double seconds, double hz, double vibratoDepth, double tau) {
    Buffer b(static_cast<size_t>(Samples(seconds)));
    Phase phase;
    Biquad filter(Biquad::Kind::LowPass);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        const double vibrato = 1.0 + vibratoDepth * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.2);
        filter.Set(hz * (1.5 + 4.0 * std::min(1.0, t / 0.04)), 0.8);
        const double env = Window(t, seconds, 0.015, seconds * 0.4) * std::exp(-t / tau);
        b[i] = static_cast<float>(filter.Process(SoftSaw(phase.Step(hz * vibrato), 10)) * env);
    }
    return b;
}

Buffer Win() {
    // A bright rising arpeggio that lands on a held major chord.
    Buffer b;
    const double notes[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) Mix(b, Brass(0.16, MidiToHz(notes[k]), 0.0, 0.3), Samples(0.12 * k), 0.8);
    for (double n : {72.0, 76.0, 79.0, 84.0}) Mix(b, Brass(1.15, MidiToHz(n), 0.006, 0.9), Samples(0.36), 0.5);
    return b;
}

Buffer Lose() {
    // "Wah wah wah waaah": four falling notes, the last one long and wobbling.
    Buffer b;
    const double notes[] = {67, 66, 65};
    for (int k = 0; k < 3; ++k) Mix(b, Brass(0.32, MidiToHz(notes[k] - 12), 0.0, 0.6), Samples(0.33 * k));
    Mix(b, Brass(0.75, MidiToHz(64 - 12), 0.03, 1.0), Samples(0.99));
    return b;
}

Buffer Random() {
    // One tick of the rolling draw: a tiny click with a bright ping.
    Buffer b;
    Mix(b, NoiseBurst(0.015, 21, Biquad::Kind::HighPass, 4000, 0.7, 0.002), 0, 1.2);
    Mix(b, Tone(0.05, 2349.3, 0.001, 0.012, kSine), 0, 0.8);
    return b;
}

Buffer GetSkin() {
    // Item won: a fast climbing fanfare, a held chord and sparkles.
    Buffer b;
    const double notes[] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k) Mix(b, Tone(0.12, MidiToHz(notes[k]), 0.002, 0.08, kSquare), Samples(0.065 * k), 0.55);
    for (double n : {72.0, 79.0, 84.0, 88.0}) Mix(b, Brass(1.0, MidiToHz(n), 0.005, 0.6), Samples(0.33), 0.35);
    Noise sparkle(71);
    for (int k = 0; k < 14; ++k) {
        const double at = 0.35 + sparkle.Range(0.0, 0.85);
        Mix(b, Tone(0.18, sparkle.Range(3000, 6000), 0.001, 0.04, kSine), Samples(at), 0.2);
    }
    return b;
}

Buffer FinishCheer() {
    // A crowd: many voices shouting "ahh" at their own pitches, a hiss of breath and clapping.
    const double length = 2.6;
    Buffer b(static_cast<size_t>(Samples(length)));
    Noise noise(81);
    for (int v = 0; v < 28; ++v) {
        const double base = noise.Range(170, 420);
        const double start = noise.Range(0.0, 0.35);
        const double glide = noise.Range(1.05, 1.35);
        const double f1 = noise.Range(650, 900);
        const double f2 = noise.Range(1100, 1500);
        Biquad formant1(Biquad::Kind::BandPass);
        Biquad formant2(Biquad::Kind::BandPass);
        formant1.Set(f1, 4.0);
        formant2.Set(f2, 5.0);
        Phase phase;
        const double wobble = noise.Range(4.0, 7.0);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = TimeOf(static_cast<int>(i)) - start;
            if (t < 0) continue;
            const double rise = std::min(1.0, t / 0.5);
            const double hz = base * (1.0 + (glide - 1.0) * rise) * (1.0 + 0.02 * std::sin(kTwoPi * wobble * t));
            const double src = SoftSaw(phase.Step(hz), 12);
            const double voice = formant1.Process(src) + 0.6 * formant2.Process(src);
            b[i] += static_cast<float>(voice * rise * 0.5);
        }
    }
    Biquad hiss(Biquad::Kind::BandPass);
    hiss.Set(1800, 0.8);
    for (size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(hiss.Process(noise.Bipolar()) * 0.35);
    for (int k = 0; k < 70; ++k) {
        const double at = noise.Range(0.1, 2.1);
        Mix(b, NoiseBurst(0.03, 900 + k, Biquad::Kind::BandPass, noise.Range(1200, 2500), 1.5, 0.006), Samples(at), 0.8);
    }
    b.resize(static_cast<size_t>(Samples(length)));
    for (size_t i = 0; i < b.size(); ++i) b[i] *= static_cast<float>(Window(TimeOf(static_cast<int>(i)), length, 0.25, 0.9));
    return b;
}

Buffer FinishHole() {
    // The car drops into the finish hole: a hollow plunk, a short rattle, a ding.
    Buffer b(static_cast<size_t>(Samples(0.4)));
    Phase phase;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        const double hz = 90 + 200 * std::exp(-t / 0.05);
        b[i] = static_cast<float>(Sine(phase.Step(hz)) * Pluck(t, 0.002, 0.09));
    }
    for (int k = 0; k < 4; ++k) {
        Mix(b, NoiseBurst(0.02, 31 + k, Biquad::Kind::BandPass, 1800 + 300 * k, 3.0, 0.004), Samples(0.12 + 0.055 * k),
            1.2 - 0.2 * k);
    }
    Mix(b, Bell(0.55, 1567.98, 0.4), Samples(0.33), 0.5);
    return b;
}

Buffer Hit() {
    // A dull body impact: a falling thump under a burst of crunch.
    Buffer b(static_cast<size_t>(Samples(0.32)));
    Phase phase;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        b[i] = static_cast<float>(Sine(phase.Step(50 + 90 * std::exp(-t / 0.04))) * Pluck(t, 0.002, 0.08));
    }
    Mix(b, NoiseBurst(0.12, 41, Biquad::Kind::LowPass, 2500, 0.7, 0.025), 0, 0.9);
    return b;
}

Buffer Explode() {
    // Explosion: a noise blast whose brightness drains away, a deep rumble and crackle.
    const double length = 1.8;
    Buffer b(static_cast<size_t>(Samples(length)));
    Noise noise(51);
    Biquad blast(Biquad::Kind::LowPass);
    Biquad rumble(Biquad::Kind::LowPass);
    rumble.Set(120, 0.9);
    Phase boom;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        blast.Set(200 + 5000 * std::exp(-t / 0.18), 0.8);
        const double n = noise.Bipolar();
        double v = blast.Process(n) * Pluck(t, 0.004, 0.35);
        v += 2.5 * rumble.Process(n) * Pluck(t, 0.01, 0.6);
        v += 0.7 * Sine(boom.Step(40 + 40 * std::exp(-t / 0.1))) * Pluck(t, 0.003, 0.25);
        b[i] = static_cast<float>(std::tanh(1.8 * v) * Window(t, length, 0.001, 0.3));
    }
    for (int k = 0; k < 40; ++k) {
        const double at = 0.05 + std::pow(noise.Unit(), 2.0) * 0.9;
        Mix(b, NoiseBurst(0.01, 600 + k, Biquad::Kind::HighPass, 2500, 0.7, 0.002), Samples(at), 0.5 * (1.0 - at));
    }
    b.resize(static_cast<size_t>(Samples(length)));
    return b;
}

Buffer Unlocking() {
    // A lock opening: two metallic clicks, a clunk, then a rising chime.
    Buffer b;
    Mix(b, NoiseBurst(0.025, 61, Biquad::Kind::BandPass, 4200, 4.0, 0.005), 0, 2.5);
    Mix(b, NoiseBurst(0.025, 62, Biquad::Kind::BandPass, 3600, 4.0, 0.005), Samples(0.11), 2.5);
    Mix(b, Tone(0.12, 140, 0.002, 0.03, kSine), Samples(0.2), 0.8);
    Mix(b, Tone(0.2, MidiToHz(79), 0.003, 0.1, kSine), Samples(0.3), 0.6);
    Mix(b, Tone(0.4, MidiToHz(86), 0.003, 0.15, kSine), Samples(0.4), 0.6);
    return b;
}

/// Air rushing past: band-passed noise whose centre glides from `fromHz` to `toHz`.
Buffer Whoosh(double seconds, double fromHz, double toHz, uint64_t seed, double peakAt) {
    Buffer b(static_cast<size_t>(Samples(seconds)));
    Noise noise(seed);
    Biquad band(Biquad::Kind::BandPass);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        const double x = t / seconds;
        band.Set(fromHz * std::pow(toHz / fromHz, x), 3.0);
        const double env = x < peakAt ? x / peakAt : std::pow((1.0 - x) / (1.0 - peakAt), 1.5);
        b[i] = static_cast<float>(band.Process(noise.Bipolar()) * env);
    }
    return b;
}

Buffer Boost() {
    // Boost: a rising whoosh with a climbing jet tone under it.
    Buffer b = Whoosh(0.95, 400, 4500, 71, 0.3);
    Phase phase;
    Biquad tone(Biquad::Kind::LowPass);
    tone.Set(1500, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        const double hz = 150 + 450 * std::min(1.0, t / 0.6);
        b[i] += static_cast<float>(0.25 * tone.Process(SoftSaw(phase.Step(hz), 10)) * Window(t, 0.95, 0.05, 0.5));
    }
    return b;
}

/// A portal: a swoosh and a shimmering chorus gliding between two pitches.
Buffer Portal(double fromHz, double toHz, uint64_t seed) {
    const double length = 1.1;
    Buffer b = Whoosh(length, fromHz * 3, toHz * 3, seed, 0.45);
    static constexpr double kDetune[] = {1.0, 1.007, 0.993, 1.5, 1.503, 2.0};
    Phase phases[6];
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        const double x = t / length;
        const double hz = fromHz * std::pow(toHz / fromHz, x);
        double v = 0;
        for (int k = 0; k < 6; ++k) v += Sine(phases[k].Step(hz * kDetune[k])) / (1 + k / 2);
        const double tremolo = 0.75 + 0.25 * std::sin(kTwoPi * 9 * t);
        b[i] += static_cast<float>(0.12 * v * tremolo * Window(t, length, 0.15, 0.45));
    }
    return b;
}

Buffer PortalEnter() { return Portal(300, 1200, 91); }
Buffer PortalExit() { return Portal(1200, 300, 92); }

// The loops repeat every second: every tone in them has a whole number of cycles
// per second and their noise is filtered around the loop, so the end joins the start.
constexpr double kLoopSeconds = 1.0;

Buffer Car() {
    // Engine: a firing note at 70 Hz with its half-order rumble and harmonics,
    // a throb of the cylinders, and exhaust noise pulsing with the firing.
    const int n = Samples(kLoopSeconds);
    Buffer b(static_cast<size_t>(n));
    Noise noise(101);
    double phases[48];
    for (double& p : phases) p = noise.Unit();
    for (int i = 0; i < n; ++i) {
        const double t = TimeOf(i);
        double v = 0;
        for (int k = 1; k <= 48; ++k) {
            const double hz = 35.0 * k;
            const double gain = (k % 2 == 0 ? 1.0 : 0.45) / std::pow(k, 0.85);
            v += gain * std::sin(kTwoPi * (hz * t + phases[k - 1]));
        }
        const double throb = 0.85 + 0.15 * std::sin(kTwoPi * 7 * t);
        b[static_cast<size_t>(i)] = static_cast<float>(v * throb);
    }
    Biquad exhaustFilter(Biquad::Kind::BandPass);
    exhaustFilter.Set(500, 0.9);
    Buffer exhaust = LoopedFilteredNoise(n, 102, [&](double x, int) { return exhaustFilter.Process(x); });
    for (int i = 0; i < n; ++i) {
        const double firing = 0.5 + 0.5 * std::sin(kTwoPi * 70 * TimeOf(i));
        b[static_cast<size_t>(i)] += static_cast<float>(1.2 * exhaust[static_cast<size_t>(i)] * firing);
    }
    return b;
}

Buffer Tire() {
    // Tyre screech: a high squeal that wavers in pitch, over rubber-on-tarmac hiss.
    const int n = Samples(kLoopSeconds);
    Buffer b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = TimeOf(i);
        const double fm = 0.004 * 1900 / 6 * std::sin(kTwoPi * 6 * t) + 0.002 * 1900 / 13 * std::sin(kTwoPi * 13 * t);
        const double phase = 1900 * t + fm;
        const double squeal = std::sin(kTwoPi * phase) + 0.35 * std::sin(kTwoPi * 2 * phase) + 0.12 * std::sin(kTwoPi * 3 * phase);
        const double flutter = 0.8 + 0.12 * std::sin(kTwoPi * 11 * t) + 0.08 * std::sin(kTwoPi * 23 * t);
        b[static_cast<size_t>(i)] = static_cast<float>(squeal * flutter);
    }
    Biquad hissFilter(Biquad::Kind::BandPass);
    hissFilter.Set(2600, 1.2);
    Buffer hiss = LoopedFilteredNoise(n, 111, [&](double x, int) { return hissFilter.Process(x); });
    for (int i = 0; i < n; ++i) b[static_cast<size_t>(i)] += 1.4f * hiss[static_cast<size_t>(i)];
    return b;
}

}  // namespace

const std::vector<SoundRecipe>& SoundRecipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"Accept", Accept, 0.3, false},
        {"BuyButton", BuyButton, 0.3, false},
        {"Coin", Coin, 0.28, false},
        {"Decline", Decline, 0.3, false},
        {"Win", Win, 0.32, false},
        {"Lose", Lose, 0.32, false},
        {"Random", Random, 0.26, false},
        {"GetSkin", GetSkin, 0.32, false},
        {"Finish_Cheer", FinishCheer, 0.3, false},
        {"Finish_Hole_01", FinishHole, 0.3, false},
        {"Hit", Hit, 0.32, false},
        {"Explode_01", Explode, 0.36, false},
        {"Unlocking", Unlocking, 0.3, false},
        {"Boost", Boost, 0.32, false},
        {"Portal_Enter", PortalEnter, 0.3, false},
        {"Portal_Exit", PortalExit, 0.3, false},
        {"Car", Car, 0.16, true},
        {"Tire", Tire, 0.13, true},
    };
    return recipes;
}

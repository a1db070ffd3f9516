#pragma once

// Reading back what the mixer wrote into SDL's disk driver: raw interleaved
// 16-bit stereo at 44.1 kHz, as the game opens the device.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mix {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
/// Interleaved samples in one second of sound.
constexpr size_t kSecond = size_t(kFrequency) * kChannels;

/// Samples of the given number of seconds (interleaved, a whole number of frames).
size_t Samples(double seconds);

/// The whole file as samples; empty when it cannot be read.
std::vector<int16_t> ReadMix(const std::string& file);

/// Root mean square of `count` samples from `from`, as a fraction of full scale.
double Rms(const std::vector<int16_t>& s, size_t from, size_t count);
/// Largest magnitude of `count` samples from `from`, in sample units.
int Peak(const std::vector<int16_t>& s, size_t from, size_t count);
/// Index of the first sample louder than `threshold`, or s.size() when there is none.
size_t FirstSound(const std::vector<int16_t>& s, int threshold = 64);

/// Mean power per frequency bin between `loHz` and `hiHz` of the mono sum of
/// `count` samples from `from` (Hann window, plain DFT over the bins asked for).
double BandDensity(const std::vector<int16_t>& s, size_t from, size_t count, double loHz, double hiHz);

/// The engine loop's firing note (70 Hz) stands out over the band below it, where
/// the engine has no partial.
double EngineScore(const std::vector<int16_t>& s, size_t from, size_t count);
/// The tyre squeal (around 1.9 kHz) stands out over a band the loops fill only with noise.
double TireScore(const std::vector<int16_t>& s, size_t from, size_t count);

}  // namespace mix

/*
 * Measures loudness, peaks and narrow frequency bands in a recorded mix. ReadMix supplies the
 * samples and FirstSound tells where the sound begins; the measuring functions then take a window
 * as a start index and a count of interleaved samples. A window running past the end is cut short,
 * and an empty one measures 0.
 */
#include "MixAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace mix {

// Truncates to frames before multiplying by the channels, which keeps left and right aligned:
// 0.00003 s is 1.323 frames and gives 2 samples.
size_t Samples(double seconds) { return size_t(std::max(0.0, seconds) * kFrequency) * kChannels; }

std::vector<int16_t> ReadMix(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Halving drops an odd last byte; the copy below assumes the file has the machine's byte
    // order.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    // The start is limited first, or the unsigned subtraction on the next line could wrap around.
    from = std::min(from, s.size());
    count = std::min(count, s.size() - from);
    if (count == 0) return 0;
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count)) / 32768.0;
}

int Peak(const std::vector<int16_t>& s, size_t from, size_t count) {
    from = std::min(from, s.size());
    count = std::min(count, s.size() - from);
    int peak = 0;
    for (size_t i = from; i < from + count; ++i) peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

size_t FirstSound(const std::vector<int16_t>& s, int threshold) {
    auto first = std::find_if(s.begin(), s.end(), [threshold](int16_t v) { return std::abs(int(v)) > threshold; });
    return size_t(first - s.begin());
}

double BandDensity(const std::vector<int16_t>& s, size_t from, size_t count, double loHz, double hiHz) {
    // Steps back to a left sample (7 becomes 6); from the next line on, count means frames.
    from = std::min(from, s.size()) / kChannels * kChannels;
    count = std::min(count, s.size() - from) / kChannels;
    if (count < 2) return 0;
    std::vector<double> mono(count);
    for (size_t i = 0; i < count; ++i) {
        // Fading both ends to zero keeps a strong tone from leaking into distant bins.
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(count - 1));
        mono[i] = hann * (double(s[from + 2 * i]) + double(s[from + 2 * i + 1])) / 65536.0;
    }
    // Four seconds are 176400 frames, so a bin is 0.25 Hz wide and 66 to 74 Hz covers bins 264 to
    // 296.
    const double binHz = double(kFrequency) / double(count);
    const auto lo = size_t(std::ceil(loHz / binHz));
    const auto hi = std::max(lo, size_t(std::floor(hiHz / binHz)));
    double total = 0;
    for (size_t k = lo; k <= hi; ++k) {
        const double step = 2 * std::numbers::pi * double(k) / double(count);
        double re = 0;
        double im = 0;
        for (size_t i = 0; i < count; ++i) {
            re += mono[i] * std::cos(step * double(i));
            im -= mono[i] * std::sin(step * double(i));
        }
        total += re * re + im * im;
    }
    return total / double(hi - lo + 1);
}

double EngineScore(const std::vector<int16_t>& s, size_t from, size_t count) {
    // The floor avoids dividing by zero, so silence scores 0.
    return BandDensity(s, from, count, 66, 74) / std::max(1e-12, BandDensity(s, from, count, 45, 60));
}

double TireScore(const std::vector<int16_t>& s, size_t from, size_t count) {
    return BandDensity(s, from, count, 1840, 1960) / std::max(1e-12, BandDensity(s, from, count, 3600, 4400));
}

}  // namespace mix

/*
 * Sorts its own copy of the samples, then reads median, p99 and maximum by position; an empty list
 * leaves every figure 0.
 */
#include "autoplay/SampleSummary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

SampleSummary SampleSummary::Of(std::vector<double> samples) {
    SampleSummary s;
    s.count = samples.size();
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    const size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
    // Nearest-rank percentile: rank ceil(0.99 n), counted from 1.
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
    // 150 samples: 148.5 rounds up to rank 149, which is index 148.
    s.p99 = samples[std::clamp<size_t>(rank, 1, n) - 1];
    s.max = samples.back();
    return s;
}

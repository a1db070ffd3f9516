#pragma once

#include <cstddef>
#include <vector>

/// Mean, median and 99th percentile of a list of timings.
struct SampleSummary {
    size_t count = 0;
    double mean = 0.0;
    double median = 0.0;
    /// The smallest sample that at least 99 % of the samples do not exceed.
    double p99 = 0.0;
    double max = 0.0;

    static SampleSummary Of(std::vector<double> samples);
};

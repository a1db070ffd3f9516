/*
 * Draws whole and real numbers from the object's one engine, so the same seed and the same
 * sequence of calls repeat the results.
 */
#include "platform/base/RandomSource.h"

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both its bounds: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw on a closed grid so both bounds can come out.
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> dist(0, kSteps);
    const double t = static_cast<double>(dist(engine_)) / kSteps;
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

#pragma once

#include <cstdint>
#include <random>

/// The engine's one random generator. Seeded from the clock unless a seed is
/// given (`--seed N`, tests), so that a race can be replayed exactly.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : engine_(seed), seed_(seed) {}
    void Seed(uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    uint64_t seed() const { return seed_; }
    /// A whole number from `minInclusive` up to but not including `maxExclusive`
    /// (returns `minInclusive` when the range is empty).
    int Range(int minInclusive, int maxExclusive);
    /// A real number between the bounds, both included.
    float Range(float minInclusive, float maxInclusive);
    std::mt19937_64& generator() { return engine_; }

private:
    std::mt19937_64 engine_;
    uint64_t seed_;
};

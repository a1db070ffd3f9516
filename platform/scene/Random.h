#pragma once

/// Game-facing draws from the running engine's generator.
class Random {
public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    /// A real number in [0, 1].
    static float value();
};

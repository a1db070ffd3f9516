#pragma once

#include <cstdint>

#include "Theme.h"
#include "TrackLayout.h"

namespace stagegen {

/// Deterministic hash noise: the same stage always gets the same hills.
uint32_t Hash(uint32_t x);
float Hash01(uint32_t a, uint32_t b);
/// Smooth value noise in about -1..1 with a feature size of `cell` units.
float ValueNoise(float x, float z, float cell, uint32_t seed);

/// The ground on both sides of the road: a cross-section per theme that follows
/// the road down the hill, with noise further out.
class Terrain {
public:
    Terrain(const TrackLayout& layout, const Theme& theme, uint32_t seed) : layout_(layout), theme_(theme), seed_(seed) {}

    /// Height the ground follows at z: the road, bridged straight across pits and under ramps.
    float Level(float z) const;
    /// Ground height at (x, z) for |x| past the road.
    float Height(float x, float z) const;
    vec4 Colour(float x, float z) const;
    /// The decor lanes where the display cars drive, one on each side.
    static constexpr float kLaneX = 24.0f, kLaneHalfWidth = 3.5f;

private:
    float Profile(float x) const;
    const TrackLayout& layout_;
    const Theme& theme_;
    uint32_t seed_;
};

}  // namespace stagegen

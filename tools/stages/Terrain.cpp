/*
 * Works out the height and colour of the land beside the road. Height adds three parts: Level
 * follows the road along z, Profile gives a cross-section by distance from the middle, and
 * ValueNoise roughens the ground further out. Colour chooses by bands of x and uses the same noise
 * for patches. Nothing is kept between calls, so points may be asked for in whatever order.
 */
#include "Terrain.h"

#include <algorithm>
#include <cmath>

#include "MeshBuilder.h"

namespace stagegen {

// Each step can be undone (a shifted xor or an odd multiplier), so two different inputs never
// share a result. Zero stays zero.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
float Hash01(uint32_t a, uint32_t b) { return float(Hash(a * 0x9e3779b9U + Hash(b)) & 0xffffff) / float(0xffffff); }

float ValueNoise(float x, float z, float cell, uint32_t seed) {
    const float fx = x / cell, fz = z / cell;
    // Floor keeps cells even across zero: x = -10 with cell 45 lies in cell -1 at tx = 0.78, where
    // a cast would give cell 0.
    const float ix = std::floor(fx), iz = std::floor(fz);
    const float tx = fx - ix, tz = fz - iz;
    auto at = [&](float cx, float cz) {
        // The step through int32_t matters: turning a negative float straight into an unsigned
        // value is undefined.
        return Hash01(seed ^ (uint32_t(int32_t(cx)) * 73856093u), uint32_t(int32_t(cz)) * 19349663u) * 2.0f - 1.0f;
    };
    const float sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
    const float a = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * sx;
    const float b = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * sx;
    return a + (b - a) * sz;
}

float Terrain::Level(float z) const {
    for (const Segment& s : layout_.segments) {
        if (z < s.z0 || z > s.z1) continue;
        return s.surface == Segment::Surface::Ramp ? s.y0 : s.HeightAt(z);
    }
    for (const Pit& p : layout_.pits) {
        if (z <= p.z0 || z >= p.z1) continue;
        float lip = p.landY;
        // Starts the bridge at the foot of the ramp, not its lip: a foot at -10 and a landing at
        // -16 give -13 halfway across.
        for (const Segment& s : layout_.segments)
            if (std::abs(s.z1 - p.z0) < 0.01f) lip = s.surface == Segment::Surface::Ramp ? s.y0 : s.y1;
        return lip + (p.landY - lip) * (z - p.z0) / (p.z1 - p.z0);
    }
    if (layout_.hasFinish && z >= layout_.finish.groundZ0)
        return layout_.finish.GroundHeightAt(std::min(z, layout_.finish.groundZ1));
    if (!layout_.segments.empty() && z < layout_.segments.front().z0) return layout_.segments.front().y0;
    return layout_.segments.empty() ? 0.0f : layout_.segments.back().y1;
}

// Interpolates between table points: on Mountain, x = 50 gives 10 and x = -50 gives -5. Each table
// stays level from 20 to 28, which holds the decor lanes (20.5 to 27.5).
float Terrain::Profile(float x) const {
    // Height above the road level by distance from the middle, per theme and side.
    struct Point {
        float x, dy;
    };
    static const Point kFlat[] = {{10, -0.1f}, {14, -0.5f}, {20, -0.7f}, {28, -0.7f}, {40, 0}, {60, 2}, {85, 5}, {120, 10}};
    static const Point kHills[] = {{10, -0.1f}, {14, -0.5f}, {20, -0.7f}, {28, -0.7f}, {40, 1}, {60, 4}, {85, 10}, {120, 20}};
    static const Point kShore[] = {{10, -0.1f}, {14, -0.6f}, {20, -0.9f}, {28, -0.9f}, {40, -2.0f}, {60, -3.2f}, {85, -3.2f}, {120, -3.2f}};
    static const Point kCliff[] = {{10, -0.1f}, {14, -0.5f}, {20, -0.7f}, {28, -0.7f}, {40, 4}, {60, 16}, {85, 34}, {120, 55}};
    static const Point kValley[] = {{10, -0.1f}, {14, -0.5f}, {20, -0.7f}, {28, -0.7f}, {40, -2}, {60, -8}, {85, -16}, {120, -22}};
    const Point* table = kFlat;
    switch (theme_.scenery) {
        case SceneryKind::Desert: table = kFlat; break;
        case SceneryKind::Beach: table = x < 0 ? kShore : kFlat; break;
        case SceneryKind::Jungle: table = kHills; break;
        case SceneryKind::Snow: table = kHills; break;
        case SceneryKind::Mountain: table = x < 0 ? kValley : kCliff; break;
    }
    const float ax = std::abs(x);
    if (ax <= table[0].x) return table[0].dy;
    for (int i = 1; i < 8; ++i)
        if (ax <= table[i].x) return table[i - 1].dy + (table[i].dy - table[i - 1].dy) * (ax - table[i - 1].x) / (table[i].x - table[i - 1].x);
    return table[7].dy;
}

float Terrain::Height(float x, float z) const {
    const float ax = std::abs(x);
    float noise = 0.0f;
    if (ax > 30.0f) {
        // Noise fades in from 30 to 70, clear of the lanes; on Mountain at 50 it reaches at most
        // half of 6.
        const float amount = std::min((ax - 30.0f) / 40.0f, 1.0f);
        const float amp = theme_.scenery == SceneryKind::Mountain ? 6.0f : theme_.scenery == SceneryKind::Beach ? 1.0f : 2.5f;
        noise = amount * amp * ValueNoise(x, z, 45.0f, seed_);
        if (theme_.scenery == SceneryKind::Beach && x < 0) noise *= 0.2f;  // the sea lies flat
    }
    return Level(z) + Profile(x) + noise;
}

vec4 Terrain::Colour(float x, float z) const {
    const float ax = std::abs(x);
    // Tested first so that the lanes keep their colour in every theme.
    if (ax >= kLaneX - kLaneHalfWidth && ax <= kLaneX + kLaneHalfWidth) return Shade(theme_.shoulder, 0.9f);
    if (theme_.scenery == SceneryKind::Beach && x < -38.0f) return Hex("#2aa3d6");
    if (theme_.scenery == SceneryKind::Beach && x < -30.0f) return Hex("#f7e9b8");
    const float t = std::clamp((ax - 30.0f) / 60.0f, 0.0f, 1.0f);
    vec4 c = Mix(theme_.ground, theme_.groundFar, t);
    // The shifted x and other seed keep patches from tracing the hills.
    if (ValueNoise(x + 1000.0f, z, 30.0f, seed_ * 7 + 1) > 0.35f) c = Mix(c, theme_.accent, 0.6f);
    if (theme_.scenery == SceneryKind::Mountain && x > 45.0f) c = Mix(c, Hex("#8d8a84"), std::min((x - 45.0f) / 25.0f, 1.0f));
    if (theme_.scenery == SceneryKind::Snow && ax > 70.0f) c = Mix(c, Hex("#ffffff"), 0.5f);
    return c;
}

}  // namespace stagegen

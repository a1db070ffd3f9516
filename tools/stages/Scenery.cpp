/*
 * Scatters plants, rocks and other scenery beside a stretch of road and adds them to one mesh.
 * AddScenery works out how many items the stretch gets and gives each its own seed, from which
 * side, distance, position along the road and size are drawn. It then calls AddSceneryItem, which
 * picks a shape for the kind of landscape and passes the seed on for colour and proportions. There
 * is no running random state: choices come from the seed through Hash01, whose second argument
 * tells the draws apart.
 */
#include "Scenery.h"

#include <cmath>

namespace stagegen {

namespace {

void Cactus(MeshBuilder& m, vec3 b, float s, uint32_t seed) {
    const vec4 green = Mix(Hex("#4f9a3c"), Hex("#6fb24a"), Hash01(seed, 1));
    const float h = 4.5f * s;
    // h already contains s, so the half extents are scaled in x and z only.
    m.Box(b + vec3(0, h * 0.5f, 0), vec3(0.45f, h * 0.5f, 0.45f) * vec3(s, 1, s), green, true);
    const float side = Hash01(seed, 2) > 0.5f ? 1.0f : -1.0f;
    // An arm is a level stub with an upright on its outer end. At s = 1 the stub runs from 0.4 to
    // 1.4 and the trunk reaches 0.45, so the two overlap.
    m.Box(b + vec3(side * 0.9f * s, h * 0.45f, 0), vec3(0.5f * s, 0.25f * s, 0.3f * s), green, true);
    m.Box(b + vec3(side * 1.2f * s, h * 0.62f, 0), vec3(0.3f * s, 0.55f * s, 0.3f * s), green, true);
    // The second arm goes on the other side and sits higher, so the two do not mirror each other.
    if (Hash01(seed, 3) > 0.4f) {
        m.Box(b + vec3(-side * 0.8f * s, h * 0.6f, 0), vec3(0.4f * s, 0.22f * s, 0.28f * s), green, true);
        m.Box(b + vec3(-side * 1.05f * s, h * 0.75f, 0), vec3(0.27f * s, 0.45f * s, 0.27f * s), green, true);
    }
}

void Palm(MeshBuilder& m, vec3 b, float s, uint32_t seed) {
    const vec4 trunk = Hex("#9b7448"), leaf = Mix(Hex("#3f9a3a"), Hex("#62b844"), Hash01(seed, 4));
    const float lean = (Hash01(seed, 5) - 0.5f) * 1.6f * s;
    vec3 p = b;
    const float segment = 2.2f * s;
    // The segments stand upright; the lean comes from starting each one a third of it further
    // sideways. After the loop p is the top of the trunk, 6.6 * s above the base, where the leaves
    // begin.
    for (int k = 0; k < 3; ++k) {
        const vec3 q = p + vec3(lean * 0.33f, segment, 0);
        m.Cone(p, 0.42f * s * (1.0f - 0.12f * k), 0.36f * s * (1.0f - 0.12f * k), segment, 5, trunk, 18.0f * k);
        p = q;
    }
    for (int k = 0; k < 6; ++k) {
        // The draw is the same for all six leaves, so it turns the whole crown and keeps them 60
        // degrees apart.
        const float a = 6.2831853f * (k + Hash01(seed, 6)) / 6.0f;
        const vec3 dir(std::cos(a), 0, std::sin(a));
        const vec3 side(-dir.z, 0, dir.x);
        const vec3 tip = p + dir * (3.2f * s) + vec3(0, -1.3f * s, 0), midp = p + dir * (1.6f * s) + vec3(0, 0.35f * s, 0);
        // Each leaf a shallow tent, so it shows from above and below.
        m.Triangle(p, midp + side * 0.7f * s, tip, leaf);
        m.Triangle(p, tip, midp - side * 0.7f * s, Shade(leaf, 0.85f));
        // The same two halves wound the other way, which gives the underside, in a darker shade.
        m.Triangle(p, tip, midp + side * 0.7f * s, Shade(leaf, 0.7f));
        m.Triangle(p, midp - side * 0.7f * s, tip, Shade(leaf, 0.7f));
    }
}

void Tree(MeshBuilder& m, vec3 b, float s, uint32_t seed) {
    const vec4 trunk = Hex("#6b4a2e");
    const vec4 crown = Mix(Hex("#2f7d2c"), Hex("#58ad3e"), Hash01(seed, 7));
    // A draw of 0.5 gives a trunk 4 * s tall.
    const float h = (3.0f + 2.0f * Hash01(seed, 8)) * s;
    m.Cone(b, 0.45f * s, 0.3f * s, h, 5, trunk);
    m.Blob(b + vec3(0, h + 1.6f * s, 0), vec3(2.4f, 2.0f, 2.4f) * s, crown, seed);
    // The extra lump is smaller and lower, and seed + 1 gives it a different wobble from the main
    // crown.
    if (Hash01(seed, 9) > 0.5f) m.Blob(b + vec3(0.9f * s, h + 0.4f * s, 0.5f * s), vec3(1.5f) * s, Shade(crown, 1.1f), seed + 1);
}

void Bush(MeshBuilder& m, vec3 b, float s, uint32_t seed, vec4 colour) {
    m.Blob(b + vec3(0, 0.6f * s, 0), vec3(1.4f, 0.9f, 1.4f) * s, colour, seed);
}

void Pine(MeshBuilder& m, vec3 b, float s, uint32_t seed, bool snowy) {
    const vec4 needles = Mix(Hex("#1f5a37"), Hex("#2e7347"), Hash01(seed, 10));
    const vec4 snow = Hex("#f6fbff");
    m.Cone(b, 0.35f * s, 0.25f * s, 1.2f * s, 4, Hex("#5e4330"), 45.0f);
    for (int k = 0; k < 3; ++k) {
        // Radii 2.3, 1.7 and 1.1 start at 1, 2.5 and 4. Each tier is 2.6 tall but only 1.5 above
        // the last, so they overlap. Only the top one turns white.
        const float r = (2.3f - 0.6f * k) * s, y = (1.0f + 1.5f * k) * s;
        m.Cone(b + vec3(0, y, 0), r, 0.0f, 2.6f * s, 6, k == 2 && snowy ? snow : needles, 30.0f * k);
    }
}

void Rock(MeshBuilder& m, vec3 b, float s, uint32_t seed, vec4 colour) {
    const vec3 r = vec3(1.6f + Hash01(seed, 11), 1.0f + 0.8f * Hash01(seed, 12), 1.5f + Hash01(seed, 13)) * s;
    // The blob's lowest corner lies at least 0.48 * r.y below its centre, which is only 0.45 * r.y
    // up, so the rock always sits a little in the ground.
    m.Blob(b + vec3(0, r.y * 0.45f, 0), r, colour, seed);
}

void Cliff(MeshBuilder& m, vec3 b, float s, uint32_t seed) {
    const vec4 stone = Mix(Hex("#8a847c"), Hex("#a39a8c"), Hash01(seed, 14));
    const float h = (10.0f + 14.0f * Hash01(seed, 15)) * s;
    // Starts 2 below the base, so sloping ground does not uncover the open foot. That puts the top
    // at h - 2, where the cap begins with the same radius, sides and turn; change one and the
    // edges no longer meet.
    m.Cone(b - vec3(0, 2, 0), 6.0f * s, 2.5f * s, h, 5, stone, 360.0f * Hash01(seed, 16));
    m.Cone(b + vec3(0, h - 2, 0), 2.5f * s, 0.0f, 2.0f * s, 5, Shade(stone, 1.1f), 360.0f * Hash01(seed, 16));
}

void Dune(MeshBuilder& m, vec3 b, float s, uint32_t seed) {
    const vec4 sand = Mix(Hex("#e3b76c"), Hex("#f0cc88"), Hash01(seed, 17));
    // Sunk by 0.5 to keep the wide rim in uneven ground.
    m.Cone(b - vec3(0, 0.5f, 0), 9.0f * s, 0.0f, 3.5f * s, 7, sand, 360.0f * Hash01(seed, 18));
}

void Umbrella(MeshBuilder& m, vec3 b, float s, uint32_t seed) {
    const vec4 cloth = Hash01(seed, 19) > 0.5f ? Hex("#e8473a") : Hex("#f4c542");
    // The pole ends at 2.6 * s, inside the cloth, which spans 2.2 to 2.9.
    m.Box(b + vec3(0, 1.3f * s, 0), vec3(0.08f, 1.3f, 0.08f) * s, Hex("#f4f1e8"), true);
    m.Cone(b + vec3(0, 2.2f * s, 0), 1.8f * s, 0.0f, 0.7f * s, 6, cloth);
}

void IceBlock(MeshBuilder& m, vec3 b, float s, uint32_t seed) {
    const vec4 ice = Mix(Hex("#a9dcf2"), Hex("#d6f1fb"), Hash01(seed, 20));
    // The half height is 1 but the centre only 0.9 up, so the missing bottom is 0.1 * s under the
    // ground.
    m.TurnedBox(b + vec3(0, 0.9f * s, 0), vec3(1.2f, 1.0f, 0.9f) * s, 90.0f * Hash01(seed, 21), ice);
}

}  // namespace

void AddSceneryItem(MeshBuilder& m, SceneryKind kind, vec3 base, float s, uint32_t seed) {
    // No shape uses 99 for a draw of its own, so the choice of shape is not tied to its colour or
    // size.
    const float pick = Hash01(seed, 99);
    switch (kind) {
        case SceneryKind::Desert:
            // The limits add up along the chain: a pick of 0.6 fails 0.45, passes 0.7 and gives a
            // dune.
            if (pick < 0.45f) Cactus(m, base, s, seed);
            else if (pick < 0.7f) Dune(m, base, s, seed);
            else Rock(m, base, s, seed, Hex("#c8794a"));
            break;
        case SceneryKind::Beach:
            if (pick < 0.55f) Palm(m, base, s, seed);
            else if (pick < 0.72f) Bush(m, base, s, seed, Hex("#5fae48"));
            else if (pick < 0.88f) Umbrella(m, base, s, seed);
            else Rock(m, base, s * 0.7f, seed, Hex("#b9ad98"));
            break;
        case SceneryKind::Jungle:
            if (pick < 0.7f) Tree(m, base, s, seed);
            else Bush(m, base, s, seed, Hex("#3f9038"));
            break;
        case SceneryKind::Snow:
            if (pick < 0.65f) Pine(m, base, s, seed, true);
            else if (pick < 0.85f) IceBlock(m, base, s, seed);
            else Rock(m, base, s, seed, Hex("#dfe7ee"));
            break;
        case SceneryKind::Mountain:
            if (pick < 0.35f) Rock(m, base, s, seed, Hex("#938d84"));
            else if (pick < 0.6f) Pine(m, base, s, seed, false);
            else Cliff(m, base, s * 0.6f, seed);
            break;
    }
}

void AddScenery(MeshBuilder& m, const Theme& theme, const Terrain& terrain, float z0, float z1, uint32_t seed) {
    // Density counts items per 100 units, rounded to the nearest: 12 over 130 units is 15.6, so
    // 16. A stretch without length gets none.
    const int count = int(theme.density * (z1 - z0) / 100.0f + 0.5f);
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps without harm, also for a negative z0. Mixing in z0 gives
        // stretches that share a seed different scenery.
        const uint32_t s = seed * 7919u + uint32_t(i) * 104729u + uint32_t(int(z0)) * 31u;
        const float side = Hash01(s, 1) > 0.5f ? 1.0f : -1.0f;
        // Denser close to the road, where the player sees them pass.
        const float t = Hash01(s, 2);
        // Squaring pulls items inward: a draw of 0.5 lands at 38.75 instead of 62.5. The range is
        // 15 to 110.
        float ax = 15.0f + t * t * 95.0f;
        // Keeps a band round the terrain's lane free, with 2.5 to spare on either edge. The shift
        // equals the full width of the band, so whatever falls inside comes out beyond its far
        // edge.
        if (std::abs(ax - Terrain::kLaneX) < Terrain::kLaneHalfWidth + 2.5f) ax += 2.0f * Terrain::kLaneHalfWidth + 5.0f;
        const float x = side * ax;
        // Skipped items are not replaced, so a beach gets fewer than count.
        if (theme.scenery == SceneryKind::Beach && x < -34.0f) continue;  // the sea
        const float z = z0 + (z1 - z0) * Hash01(s, 3);
        // Items more than 60 away are 0.5 larger, so they still show at that distance.
        const float size = 0.8f + 0.6f * Hash01(s, 4) + (ax > 60.0f ? 0.5f : 0.0f);
        SceneryKind kind = theme.scenery;
        if (kind == SceneryKind::Beach && ax > 55.0f) kind = SceneryKind::Jungle;  // green hills behind the beach
        // The base is taken from the terrain at the final x and z, after the shift, so the item
        // stands on the ground there.
        AddSceneryItem(m, kind, vec3(x, terrain.Height(x, z), z), size, s);
    }
}

}  // namespace stagegen

#pragma once

#include "MeshBuilder.h"
#include "Terrain.h"

namespace stagegen {

/// Scatters the theme's low-poly scenery (cacti and dunes; palms; trees; pines and
/// ice; rocks and cliffs) beside the road between two depths, clear of the road
/// and of the decor lanes.
void AddScenery(MeshBuilder& mesh, const Theme& theme, const Terrain& terrain, float z0, float z1, uint32_t seed);

/// One item of a theme's scenery standing at `base` (used for stages and shortcut pieces alike).
void AddSceneryItem(MeshBuilder& mesh, SceneryKind kind, vec3 base, float size, uint32_t seed);

}  // namespace stagegen

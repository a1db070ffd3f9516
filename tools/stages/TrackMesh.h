#pragma once

#include <vector>

#include "MeshBuilder.h"
#include "Terrain.h"

namespace stagegen {

/// One stretch of the track: what is drawn (road, ground, scenery) and what the
/// cars drive on. Stretches keep the renderer's culling useful on a long stage.
struct TrackChunk {
    float z0 = 0, z1 = 0;
    MeshBuilder view;   ///< road, ground and scenery, drawn
    MeshBuilder road;   ///< the driving surface (ground layers)
};

struct TrackMeshes {
    std::vector<TrackChunk> chunks;
    std::vector<TrackChunk> finish;  ///< finish ground: drawn with its bands (its surface is a box)
    MeshBuilder lanes;               ///< the decor lanes' surface, for the display cars
};

/// Builds the road, the pits, the ground beside them and the finish ground.
TrackMeshes BuildTrackMeshes(const TrackLayout& layout, const Theme& theme, const Terrain& terrain, float chunkLength);

/// Paints text made of straight strokes (digits, '.', 'x' for times) flat on a
/// surface: `at` is the centre of the text's bottom edge, letters `size` units wide
/// (and two and a half times that along +z), reading left to right along +x seen from behind.
void PaintText(MeshBuilder& mesh, const char* text, vec3 at, float size, vec4 colour, float slope = 0.0f);

}  // namespace stagegen

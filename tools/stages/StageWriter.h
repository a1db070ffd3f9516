#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "MeshBuilder.h"
#include "Recipe.h"
#include "Theme.h"
#include "TrackLayout.h"
#include "race/RaceContent.h"

namespace stagegen {

/// Layers of the track as the cars' ground probes and the collision matrix expect them.
struct TrackLayers {
    int ground = RaceLayers::Road;          ///< road, ramps, pits: what the cars drive on
    int finish = RaceLayers::FinishGround;  ///< finish ground: outside the cars' ground layers
    int decor = RaceLayers::DecorLanes;     ///< the display cars' lanes (out of the cars' reach)
};

/// Paths of what the templates refer to outside themselves.
struct TrackReferences {
    std::string playerCar = "Prefabs/Cars/PlayerCar";
    std::string rivalCar = "Prefabs/Cars/RivalCar";
};

/// Writes a mesh under a resource path ("Meshes/Stage1/Road03") and returns that path.
using MeshSink = std::function<std::string(const std::string& path, const MeshBuilder& mesh)>;

struct WriteSettings {
    TrackLayers layers;
    TrackReferences refs;
    FlightModel flight;
    FinishShape finish;
    float chunkLength = 120.0f;  ///< units of road per drawn stretch
};

/// The template of a stage ("Stage7") or a shortcut piece, with its meshes handed to `sink`;
/// `triangles` is what its road, ground and scenery meshes hold.
nlohmann::ordered_json BuildTemplate(const Recipe& recipe, const TrackLayout& layout, const Theme& theme, bool shortcut,
                                     uint32_t seed, const WriteSettings& settings, const MeshSink& sink,
                                     size_t& triangles);

/// Writes the shared prop meshes and materials once.
void WriteShared(const MeshSink& sink, const std::string& materialFolder);

}  // namespace stagegen

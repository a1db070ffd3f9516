#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/render/Material.h"
#include "platform/data/MeshData.h"

class GameObject;
class Transform;
struct LaunchOptions;

/// What the test scenes stand on: the built data, an outdoor stage (fog, sun, main
/// camera) and plain coloured solids.
namespace TestSceneSetup {

/// Points the resources at the built data and logs which scene runs.
void Open(const LaunchOptions& options, const std::string& scene);
/// Fog from `fogStart` to `fogEnd`, the sun high on the right and a 60-degree main
/// camera, which it returns (the scene places it).
GameObject& OutdoorStage(float fogStart, float fogEnd);
/// A mesh in one colour at `position` (local to `parent` when there is one).
GameObject& Solid(const std::string& name, MeshHandle mesh, const Color& color, const Vec3& position,
                  Transform* parent = nullptr, const Vec3& euler = Vec3(0.0f), ShadingMode mode = ShadingMode::Lit);

}  // namespace TestSceneSetup

#pragma once

#include <limits>

#include "platform/base/Math.h"
#include "platform/physics/RaycastHit.h"

/// Scene-wide physics queries and settings of the running `PhysicsWorld`.
class Physics {
public:
    /// Every layer.
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Casts a ray from `origin` along `direction` (any length, not zero) for at most
    /// `maxDistance` units against the colliders on layers in `layerMask`; triggers,
    /// inactive objects and colliders that contain the origin are not hit. On a hit,
    /// `hit` holds the nearest one and the result is true; otherwise `hit` is untouched.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers);

    /// World gravity, units per second squared (default (0, -9.81, 0)).
    static Vec3 gravity();
    static void SetGravity(const Vec3& unitsPerSecondSquared);
};

#pragma once

#include <cstdint>
#include <limits>

#include "platform/base/Math.h"
#include "platform/physics/RaycastHit.h"

class Collider;

/// Scene-wide physics queries and settings of the running `PhysicsWorld`.
class Physics {
public:
    /// Every layer.
    static constexpr int AllLayers = ~0;
    /// Objects on this layer are left out of rays cast against the default layers.
    static constexpr int IgnoreRaycastLayer = 2;
    /// "The default layers": every layer but the ignore-raycast layer.
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// Casts a ray from `origin` along `direction` (any length, not zero) for at most
    /// `maxDistance` units against the colliders on layers in `layerMask`; triggers,
    /// inactive objects and colliders that contain the origin are not hit. On a hit,
    /// `hit` holds the nearest one and the result is true; otherwise `hit` is untouched.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers);

    /// The layer collision matrix (symmetric, all pairs collide at start): objects on
    /// the two layers pass through each other, triggers included. Rays keep their own mask.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// These two colliders pass through each other (triggers included), whatever their layers.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    /// Physics steps the running world has taken (0 without one). Things that move only
    /// with physics have not moved while it stays the same: a ray they cast can be kept.
    static uint64_t stepCount();

    /// World gravity, units per second squared (default (0, -9.81, 0)).
    static Vec3 gravity();
    static void SetGravity(const Vec3& unitsPerSecondSquared);
};

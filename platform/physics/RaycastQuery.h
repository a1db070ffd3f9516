#pragma once

#include "platform/base/Math.h"

class btCollisionWorld;
struct RaycastHit;

/// The nearest solid hit along a ray, by layer mask, in a Bullet world.
class RaycastQuery {
public:
    /// Longest ray cast when the caller sets no limit (units).
    static constexpr float kUnlimitedLength = 1.0e4f;

    static bool Run(btCollisionWorld& world, const Vec3& origin, const Vec3& direction, RaycastHit* hit,
                    float maxDistance, int layerMask);
};

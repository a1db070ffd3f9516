#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Object.h"

class Collider;
class Rigidbody;
class Transform;

/// The nearest thing a ray met.
struct RaycastHit {
    /// World position of the hit.
    Vec3 point{0.0f};
    /// Surface normal at the hit, facing the ray's origin side.
    Vec3 normal{0.0f};
    /// Units from the ray's origin to the hit.
    float distance = 0.0f;
    /// What was hit, as a weak handle: a hit kept in a field reads empty once that
    /// collider is destroyed (empty, too, when nothing was hit).
    Ref<Collider> collider;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

#pragma once

#include "platform/physics/Collider.h"

/// A capsule centred on `center`, lying along one local axis.
class CapsuleCollider : public Collider {
public:
    /// Local units.
    float radius = 0.5f;
    /// Tip to tip, both caps included, local units. Never shorter than the two caps.
    float height = 2.0f;
    /// Axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    ColliderShape shape() const override;
};

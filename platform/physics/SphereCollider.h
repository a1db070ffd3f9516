#pragma once

#include "platform/physics/Collider.h"

/// A ball centred on `center`; the object's largest scale axis scales the radius.
class SphereCollider : public Collider {
public:
    /// Local units.
    float radius = 0.5f;

    ColliderShape shape() const override;
};

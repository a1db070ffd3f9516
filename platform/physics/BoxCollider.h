#pragma once

#include "platform/physics/Collider.h"

/// A box centred on `center`.
class BoxCollider : public Collider {
public:
    /// Edge lengths in local units.
    Vec3 size{1.0f};

    ColliderShape shape() const override;
};

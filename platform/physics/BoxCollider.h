#pragma once

#include "platform/physics/Collider.h"

/// A box centred on `center`.
class BoxCollider : public Collider {
public:
    /// Edge lengths in local units.
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& edgeLengths);

    ColliderShape shape() const override;

private:
    Vec3 size_{1.0f};
};

#pragma once

#include "platform/physics/Collider.h"

/// A ball centred on `center`; the object's largest scale axis scales the radius.
class SphereCollider : public Collider {
public:
    /// Local units.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

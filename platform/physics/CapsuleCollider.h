#pragma once

#include "platform/physics/Collider.h"

/// A capsule centred on `center`, lying along one local axis.
class CapsuleCollider : public Collider {
public:
    /// Local units.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Tip to tip, both caps included, local units. Never shorter than the two caps.
    float height() const { return height_; }
    void SetHeight(float height);
    /// Axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

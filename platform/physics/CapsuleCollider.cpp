/*
 * Keeps a capsule's radius, height and axis, describes them as a `ColliderShape`, and registers
 * them beside the inherited collider properties.
 */
#include "platform/physics/CapsuleCollider.h"
#include "platform/data/ComponentRegistry.h"

void CapsuleCollider::SetRadius(float radius) { Assign(radius_, radius); }

void CapsuleCollider::SetHeight(float height) { Assign(height_, height); }

void CapsuleCollider::SetDirection(int axis) { Assign(direction_, axis); }

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    // The height already counts both caps: with the defaults, radius 0.5 and height 2, the
    // straight part between them is 1.
    s.height = height_;
    s.direction = direction_;
    return s;
}

// Properties pair getters with setters, so a write through one still reaches `Assign`.
GAME_COMPONENT(CapsuleCollider, property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger),
               property("center", &Collider::center, &Collider::SetCenter),
               property("friction", &Collider::friction, &Collider::SetFriction),
               property("bounciness", &Collider::bounciness, &Collider::SetBounciness),
               property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius),
               property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight),
               property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection));

/*
 * Keeps a box's edge lengths, hands them to the physics side as a `ColliderShape`, and registers
 * the component's properties.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/data/ComponentRegistry.h"

// Setting the size it already has does nothing, because `Assign` returns before notifying the
// world.
void BoxCollider::SetSize(const Vec3& edgeLengths) { Assign(size_, edgeLengths); }

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

GAME_COMPONENT(BoxCollider, property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger),
               property("center", &Collider::center, &Collider::SetCenter),
               property("friction", &Collider::friction, &Collider::SetFriction),
               property("bounciness", &Collider::bounciness, &Collider::SetBounciness),
               property("size", &BoxCollider::size, &BoxCollider::SetSize));

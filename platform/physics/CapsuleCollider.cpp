#include "platform/physics/CapsuleCollider.h"
#include "platform/data/ComponentRegistry.h"

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

GAME_COMPONENT(CapsuleCollider, field("isTrigger", &CapsuleCollider::isTrigger),
               field("center", &CapsuleCollider::center), field("friction", &CapsuleCollider::friction),
               field("bounciness", &CapsuleCollider::bounciness), field("radius", &CapsuleCollider::radius),
               field("height", &CapsuleCollider::height), field("direction", &CapsuleCollider::direction));

#include "platform/physics/SphereCollider.h"
#include "platform/data/ComponentRegistry.h"

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

GAME_COMPONENT(SphereCollider, field("isTrigger", &SphereCollider::isTrigger), field("center", &SphereCollider::center),
               field("friction", &SphereCollider::friction), field("bounciness", &SphereCollider::bounciness),
               field("radius", &SphereCollider::radius));

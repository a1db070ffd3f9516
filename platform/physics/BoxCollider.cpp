#include "platform/physics/BoxCollider.h"
#include "platform/data/ComponentRegistry.h"

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

GAME_COMPONENT(BoxCollider, field("isTrigger", &BoxCollider::isTrigger), field("center", &BoxCollider::center),
               field("friction", &BoxCollider::friction), field("bounciness", &BoxCollider::bounciness),
               field("size", &BoxCollider::size));

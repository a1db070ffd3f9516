/*
 * Describes a ball-shaped collider by its radius and registers its properties, which go through
 * setters rather than straight to the fields.
 */
#include "platform/physics/SphereCollider.h"
#include "platform/data/ComponentRegistry.h"

void SphereCollider::SetRadius(float radius) { Assign(radius_, radius); }

// Built afresh on each call. The radius is in local units, with no object scale applied here.
ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

GAME_COMPONENT(SphereCollider, property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger),
               property("center", &Collider::center, &Collider::SetCenter),
               property("friction", &Collider::friction, &Collider::SetFriction),
               property("bounciness", &Collider::bounciness, &Collider::SetBounciness),
               property("radius", &SphereCollider::radius, &SphereCollider::SetRadius));

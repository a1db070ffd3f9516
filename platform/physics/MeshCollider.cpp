/*
 * Holds the mesh of a triangle-mesh collider, describes it as a `ColliderShape` for the code that
 * builds Bullet shapes, and registers the component's properties by name.
 */
#include "platform/physics/MeshCollider.h"
#include "platform/data/ComponentRegistry.h"

void MeshCollider::SetSharedMesh(MeshHandle mesh) { Assign(sharedMesh_, std::move(mesh)); }

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = sharedMesh_;
    return s;
}

// Each property names a getter and a setter, so no property here is written straight to a field.
GAME_COMPONENT(MeshCollider, property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger),
               property("center", &Collider::center, &Collider::SetCenter),
               property("friction", &Collider::friction, &Collider::SetFriction),
               property("bounciness", &Collider::bounciness, &Collider::SetBounciness),
               property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::SetSharedMesh));

#include "platform/physics/MeshCollider.h"
#include "platform/data/ComponentRegistry.h"

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = sharedMesh;
    return s;
}

GAME_COMPONENT(MeshCollider, field("isTrigger", &MeshCollider::isTrigger), field("center", &MeshCollider::center),
               field("friction", &MeshCollider::friction), field("bounciness", &MeshCollider::bounciness),
               field("sharedMesh", &MeshCollider::sharedMesh));

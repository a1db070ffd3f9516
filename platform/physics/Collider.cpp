/*
 * Keeps the physics world informed about colliders. Setters go through `Assign`, which calls
 * `FieldsChanged` only for a new value; enabling or disabling reports the whole game object, and
 * destruction reports the collider itself. Each report is skipped when there is no current world.
 */
#include "platform/physics/Collider.h"

#include "platform/scene/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
uint64_t g_nextColliderId = 0;
}

bool ColliderShape::operator==(const ColliderShape& o) const {
    // `mesh == o.mesh` is tested first, so `!mesh` here means both are null and neither is
    // dereferenced.
    return kind == o.kind && size == o.size && radius == o.radius && height == o.height &&
           direction == o.direction && mesh == o.mesh && (!mesh || mesh->version == o.mesh->version);
}

// Pre-increment makes the first id 1, so 0 is not handed out.
Collider::Collider() : physicsId_(++g_nextColliderId) {}

Collider::~Collider() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderGone(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider::SetIsTrigger(bool trigger) { Assign(isTrigger_, trigger); }

void Collider::SetCenter(const Vec3& localOffset) { Assign(center_, localOffset); }

void Collider::SetFriction(float friction) { Assign(friction_, friction); }

void Collider::SetBounciness(float bounciness) { Assign(bounciness_, bounciness); }

void Collider::FieldsChanged() {
    // A collider not in the world yet is read whole when it joins.
    if (!isActiveAndEnabled()) return;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderChanged(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ObjectChanged(gameObject());
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ObjectChanged(gameObject());
}

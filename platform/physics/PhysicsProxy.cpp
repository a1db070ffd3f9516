/*
 * Takes a proxy apart in the order its pointers need and finds the collider behind a child index.
 */
#include "platform/physics/PhysicsProxy.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsShapes.h"

PhysicsProxy::PhysicsProxy() = default;

PhysicsProxy::~PhysicsProxy() {
    // The object goes before the shapes it points at.
    collisionObject.reset();
    shapes.clear();
    meshes.clear();
}

Collider* PhysicsProxy::ColliderAt(int childIndex) const {
    if (colliders.empty()) return nullptr;
    // A lone collider has no children, so the index is not looked at.
    if (!compound) return colliders.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(colliders.size())) return nullptr;
    return colliders[static_cast<size_t>(childIndex)];
}

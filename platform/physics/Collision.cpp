/*
 * Resolves the object, transform and rigid body behind a collision or raycast hit from its
 * collider.
 */
#include "platform/physics/Collision.h"

#include "platform/scene/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

Rigidbody* RaycastHit::rigidbody() const {
    // The collider may be gone by now, in which case the result is nullptr.
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

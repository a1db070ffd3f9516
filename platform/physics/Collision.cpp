#include "platform/physics/Collision.h"

#include "platform/scene/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

#pragma once

#include <vector>

#include "platform/base/Math.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch. Pointers are valid during the callback only.
struct ContactPoint {
    /// World position of the contact.
    Vec3 point{0.0f};
    /// World direction from the other collider towards this one.
    Vec3 normal{0.0f};
    /// Signed distance between the surfaces (negative when they overlap).
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What `OnCollisionEnter` receives, seen from the object being told. Pointers are
/// valid during the callback only; hold a `Ref` to keep one.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body, or nullptr.
    Rigidbody* rigidbody = nullptr;
    /// Velocity of the other side minus this side's, just before they met.
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    GameObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

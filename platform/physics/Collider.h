#pragma once

#include <cstdint>
#include <utility>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/data/MeshData.h"

class Rigidbody;

/// What a collider's shape is, in its object's local units (before the object's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    /// Box edge lengths.
    Vec3 size{1.0f};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule length from tip to tip, caps included.
    float height = 2.0f;
    /// Capsule axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;
    /// Triangle mesh (static or moved only).
    MeshHandle mesh;

    bool operator==(const ColliderShape& other) const;
};

/// A physics shape on a game object. With a `Rigidbody` on the same object the
/// solid colliders form that body; without one the collider stays where its
/// transform puts it, and one that moves is carried along every physics step.
/// Triggers never push anything; they report `OnTriggerEnter` instead.
///
/// Every field is written through its setter, which tells the physics world; the
/// change applies at the next physics step. (The world never compares fields it
/// was not told about, so a step costs only what moved or changed.)
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Reports overlaps instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in local units.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& localOffset);
    /// Surface friction, 0 = ice; two surfaces in contact use the average.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Bounciness 0..1; two surfaces in contact use the average.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The shape in local units; each collider class describes its own.
    virtual ColliderShape shape() const = 0;

    /// The enabled rigid body on this object that this collider belongs to, or nullptr.
    Rigidbody* attachedRigidbody() const;

    /// Unique for the life of the program; never reused.
    uint64_t physicsId() const { return physicsId_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// A field changed: the world looks at this collider again at its next step.
    void FieldsChanged();
    /// Sets a field through a setter: the world hears of it only when the value changes.
    template <class T, class V>
    void Assign(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        FieldsChanged();
    }

private:
    uint64_t physicsId_;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
};

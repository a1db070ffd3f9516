#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

class btRigidBody;

/// How a force added to a rigid body acts at the next physics step.
enum class ForceMode {
    /// Newtons: velocity changes by force x step length / mass.
    Force,
    /// Units per second squared: velocity changes by value x step length.
    Acceleration,
    /// Newton-seconds: velocity changes by value / mass.
    Impulse,
    /// Units per second: velocity changes by the value itself.
    VelocityChange,
};

/// Bits of `Rigidbody::constraints`: axes along which the body may not move or
/// about which it may not turn (world axes).
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
/// 126: the body stays where it is.
constexpr int FreezeAll = FreezePosition | FreezeRotation;
/// 1 on each world axis `constraints` leaves the body free to move along, 0 where it is frozen.
Vec3 FreeLinear(int constraints);
/// 1 on each world axis `constraints` leaves the body free to turn about, 0 where it is frozen.
Vec3 FreeAngular(int constraints);
}  // namespace RigidbodyConstraints

/// Makes its object a simulated body: gravity, forces and contacts move it, and
/// the object's transform follows the body after every physics step. The solid
/// colliders on the same object give its shape. Moving the transform (or setting
/// `SetPosition` / `SetRotation`) teleports the body and keeps its velocity.
///
/// The public fields may change at any time; they apply at the next physics step.
/// Velocities and positions are world space; angular velocity is radians per second.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    /// Kilograms (any consistent unit); at least 1e-6.
    float mass = 1.0f;
    /// Linear slow-down per second (0 = none).
    float drag = 0.0f;
    /// Angular slow-down per second.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved only by its transform, never by forces or contacts; it still pushes others.
    bool isKinematic = false;
    /// Bit mask of `RigidbodyConstraints`.
    int constraints = RigidbodyConstraints::None;

    Vec3 velocity() const;
    /// Frozen axes (see `constraints`) are kept at zero.
    void SetVelocity(const Vec3& unitsPerSecond);
    Vec3 angularVelocity() const;
    /// Radians per second about the world axes; frozen axes are kept at zero.
    void SetAngularVelocity(const Vec3& radiansPerSecond);

    Vec3 position() const;
    /// Teleports the body (and its transform).
    void SetPosition(const Vec3& worldPosition);
    Quat rotation() const;
    void SetRotation(const Quat& worldRotation);

    /// Adds a force through the centre of mass; it acts at the next physics step.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque about the world axes; it acts at the next physics step.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `explosionPosition` with `explosionForce` times
    /// (1 - distance / radius); nothing beyond the radius (a radius of 0 reaches
    /// everywhere at full force). A positive `upwardsModifier` moves the apparent
    /// centre down by that much, lifting the body more.
    void AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    /// Forces waiting for the next step, by how they scale with the step length.
    Vec3 pendingForce_{0.0f};          // x dt / mass
    Vec3 pendingAcceleration_{0.0f};   // x dt
    Vec3 pendingImpulse_{0.0f};        // / mass
    Vec3 pendingVelocityChange_{0.0f};
    Vec3 pendingTorque_{0.0f};         // x dt through the inertia
    Vec3 pendingTorqueImpulse_{0.0f};  // through the inertia
    Vec3 pendingAngularAcceleration_{0.0f};  // x dt
    Vec3 pendingAngularVelocityChange_{0.0f};

    /// Kept while the body is not in the simulation (and copied in when it enters).
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    btRigidBody* body_ = nullptr;
};

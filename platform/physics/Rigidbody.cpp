/*
 * Gives game code its handle on a simulated body while leaving the simulation itself to
 * `PhysicsWorld`. Velocities go straight to the Bullet body when there is a dynamic one and are
 * also stored here, so they can be set and read without it. Position and rotation go through the
 * transform. Forces and torques only add up in the pending fields, sorted by mode, and nothing
 * here applies or clears them. Enabling and disabling just tell the current world that the object
 * changed.
 */
#include "platform/physics/Rigidbody.h"
#include "platform/data/ComponentRegistry.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

// Meant to be multiplied into a vector axis by axis: `FreezePositionY` alone gives (1, 0, 1),
// which clears y and keeps x and z.
Vec3 RigidbodyConstraints::FreeLinear(int c) {
    return {(c & FreezePositionX) ? 0.0f : 1.0f, (c & FreezePositionY) ? 0.0f : 1.0f,
            (c & FreezePositionZ) ? 0.0f : 1.0f};
}
Vec3 RigidbodyConstraints::FreeAngular(int c) {
    return {(c & FreezeRotationX) ? 0.0f : 1.0f, (c & FreezeRotationY) ? 0.0f : 1.0f,
            (c & FreezeRotationZ) ? 0.0f : 1.0f};
}

using RigidbodyConstraints::FreeAngular;
using RigidbodyConstraints::FreeLinear;

namespace {


/// Non-finite input would poison the whole simulation: refuse it with a log line.
bool Usable(const Vec3& v, const char* what, const Rigidbody& rb) {
    // The caller must drop the value on false; nothing is replaced or clamped here.
    if (math::IsFinite(v)) return true;
    Log::Warning(std::string("Physics: ") + what + " on '" + rb.gameObject().name + "' is not finite; ignored");
    return false;
}

}  // namespace

Rigidbody::~Rigidbody() = default;

Vec3 Rigidbody::velocity() const {
    // The constraints are applied on reading too, since they may have changed after the velocity
    // was set. A kinematic body answers with the stored value, not Bullet's.
    if (body_ && !isKinematic) return bt::ToVec3(body_->getLinearVelocity()) * FreeLinear(constraints);
    return velocity_ * FreeLinear(constraints);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!Usable(v, "velocity", *this)) return;
    // Stored even when a live body takes it as well, so the value is there if the body is absent
    // or kinematic.
    velocity_ = v * FreeLinear(constraints);
    if (body_ && !isKinematic) body_->setLinearVelocity(bt::ToBt(velocity_));
}

Vec3 Rigidbody::angularVelocity() const {
    if (body_ && !isKinematic) return bt::ToVec3(body_->getAngularVelocity()) * FreeAngular(constraints);
    return angularVelocity_ * FreeAngular(constraints);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!Usable(w, "angular velocity", *this)) return;
    // Same scheme as `SetVelocity`, but masked by the rotation bits.
    angularVelocity_ = w * FreeAngular(constraints);
    if (body_ && !isKinematic) body_->setAngularVelocity(bt::ToBt(angularVelocity_));
}

// Between steps the transform holds the body's pose; the world teleports the body
// to it when it changes.
Vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::SetPosition(const Vec3& p) {
    if (Usable(p, "position", *this)) transform().SetPosition(p);
}
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetRotation(const Quat& q) { transform().SetRotation(q); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!Usable(force, "force", *this)) return;
    // Each mode has its own sum because each scales differently with step length and mass. Calls
    // between steps add up, so forces of 3 and 4 on one axis wait as 7; a single NaN would spoil
    // the whole sum, hence the check above.
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: pendingImpulse_ += force; break;
        case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!Usable(torque, "torque", *this)) return;
    // Torques keep sums apart from those of `AddForce`, as they turn the body through its inertia
    // rather than its mass.
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += torque; break;
        case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
        case ForceMode::Impulse: pendingTorqueImpulse_ += torque; break;
        case ForceMode::VelocityChange: pendingAngularVelocityChange_ += torque; break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(explosionForce) || !std::isfinite(explosionRadius) || !std::isfinite(upwardsModifier) ||
        !Usable(explosionPosition, "explosion centre", *this)) {
        return;
    }
    const Vec3 body = position();
    // Measured from the true centre; `upwardsModifier` bends only the direction, not the strength
    // or the reach.
    const float distance = glm::length(body - explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // With force 100 and radius 10, a body 4 away gets 1 - 0.4 = 0.6 of it, so 60. The early
    // return above keeps this from going negative.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // For a centre at the origin, a body at (3, 0, 0) and a modifier of 4, this is (3, 4, 0),
    // which normalizes to (0.6, 0.8, 0).
    Vec3 away = body - (explosionPosition - Vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // A body right on the centre is thrown upwards.
    away = length > 1e-6f ? away / length : Vec3(0.0f, 1.0f, 0.0f);
    AddForce(away * (explosionForce * falloff), mode);
}

void Rigidbody::OnEnable() {
    // Without a current world there is nobody to tell, and the call does nothing.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ObjectChanged(gameObject());
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ObjectChanged(gameObject());
}

// Lists settings only; velocities and pending forces are run-time state and stay out.
GAME_COMPONENT(Rigidbody, field("mass", &Rigidbody::mass), field("drag", &Rigidbody::drag),
               field("angularDrag", &Rigidbody::angularDrag), field("useGravity", &Rigidbody::useGravity),
               field("isKinematic", &Rigidbody::isKinematic), field("constraints", &Rigidbody::constraints));

#pragma once

#include <memory>

#include "platform/scene/EngineSystem.h"
#include "platform/base/Math.h"

class Collider;
class Engine;
class GameObject;
struct RaycastHit;

/// The rigid-body simulation of the running game, over Bullet. The engine owns it:
/// `Start` makes the engine's world (a run without one has no physics), and it goes
/// with the engine. Colliders and rigid bodies find it on their own, whichever comes
/// first.
///
/// Each physics step, in order: the scene's changes reach Bullet (new, changed and
/// removed colliders, moved transforms, teleports, forces; only what moves or was
/// changed is visited), Bullet steps once with
/// the step length in force, dynamic bodies write their pose back to their
/// transforms, and contact-begin callbacks run for the pairs that started touching.
class PhysicsWorld : public EngineSystem {
public:
    /// The engine's world, made on first call.
    static PhysicsWorld& Start(Engine& engine);
    /// Made by the engine (see `Start`), never on its own.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the running engine, or nullptr.
    static PhysicsWorld* Current();

    Vec3 gravity() const;
    void SetGravity(const Vec3& unitsPerSecondSquared);

    /// See `Physics::Raycast`; `maxDistance` may be infinite.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, int layerMask);

    void PhysicsStep(float stepSeconds) override;
    /// Steps taken so far.
    uint64_t stepCount() const;

    /// The layer collision matrix: whether objects on two layers (0..31) touch. All
    /// pairs do until told otherwise; a change applies from the next step or query.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    /// Every layer collides with every layer again.
    void ResetLayerCollisions();
    /// Two colliders pass through each other (or meet again), whatever their layers.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    /// A collider is being destroyed: its ignored pairs are forgotten.
    void ColliderGone(const Collider& collider);
    /// A field of an enabled collider changed: its object is looked at again at the next
    /// step (the colliders call this from their setters).
    void ColliderChanged(const Collider& collider);

    /// Bullet objects in the simulation (for tests and diagnostics).
    int collisionObjectCount() const;

    /// A collider or rigid body on `object` appeared, went or changed: its Bullet
    /// objects leave at once and are rebuilt at the next step or query.
    void ObjectChanged(GameObject& object);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

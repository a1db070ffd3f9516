#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/physics/Collider.h"

class btCollisionObject;
class btCollisionShape;
class GameObject;
class Rigidbody;
struct MeshShape;

/// How a proxy moves.
enum class ProxyMotion {
    /// Never moved since it entered the world; it meets only things that move.
    Static,
    /// Carried along by its transform.
    Moved,
    /// A rigid body driven by the simulation.
    Dynamic,
    /// A kinematic rigid body: moved by its transform, pushes dynamic bodies.
    Kinematic,
};

/// One Bullet collision object and the colliders it stands for. Internal to the
/// physics module: owned by the world, reached from Bullet through the user pointer.
struct PhysicsProxy {
    PhysicsProxy();
    ~PhysicsProxy();
    PhysicsProxy(const PhysicsProxy&) = delete;
    PhysicsProxy& operator=(const PhysicsProxy&) = delete;

    GameObject* object = nullptr;
    /// Set for the body of a rigid body (dynamic or kinematic).
    Rigidbody* rigidbody = nullptr;
    /// One collider, or the children of a compound in child order.
    std::vector<Collider*> colliders;
    /// What each collider looked like when the shapes were built.
    std::vector<ColliderShape> builtShapes;
    std::vector<Vec3> builtCenters;
    std::vector<bool> builtTriggers;
    bool compound = false;
    bool trigger = false;
    /// Layer of its object when it was built (a change of layer rebuilds it).
    int layer = 0;
    ProxyMotion motion = ProxyMotion::Static;

    std::unique_ptr<btCollisionObject> collisionObject;
    /// Shapes owned by this proxy (children first, the top shape last).
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    /// Triangle meshes shared with other proxies.
    std::vector<std::shared_ptr<MeshShape>> meshes;
    /// Per child (compound) or for the one collider: the Bullet shape used.
    std::vector<btCollisionShape*> childShapes;

    /// Offset of a lone collider from its object's origin (scaled centre), local axes.
    Vec3 offset{0.0f};
    /// Rigid-body settings as last applied to Bullet.
    float appliedMass = -1.0f;
    int appliedConstraints = -1;
    Vec3 linearFactor{1.0f};
    Vec3 angularFactor{1.0f};
    /// Inertia of the shape for a mass of 1.
    Vec3 unitInertia{0.0f};
    bool warnedMass = false;
    /// Velocity while the last step ran (moved colliders: from their transform's motion).
    Vec3 velocity{0.0f};

    /// The collider a contact or ray refers to (child index for compounds).
    Collider* ColliderAt(int childIndex) const;
};

#pragma once

#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PhysicsShapes.h"

class Collider;
class GameObject;
class Rigidbody;

/// Turns an object's colliders and rigid body into Bullet collision objects with
/// their shapes (internal to the physics module). The proxies it returns are not in
/// any world yet; each remembers what its colliders looked like, so that `Outdated`
/// can tell when it has to be built again.
class ProxyBuilder {
public:
    /// Lightest mass handed to Bullet; lighter or unusable masses are raised to it.
    static constexpr float kMinMass = 1e-6f;

    /// A collider standing alone (static, carried or a trigger) at `scale`; nullptr
    /// when its shape cannot be built.
    std::unique_ptr<PhysicsProxy> BuildLoose(GameObject& go, Collider& c, ProxyMotion motion, const Vec3& scale);
    /// The body of `rb` from the solid colliders of its object at `scale`. Colliders
    /// whose shape cannot be built are left out; with none left it is a bare body.
    std::unique_ptr<PhysicsProxy> BuildBody(GameObject& go, Rigidbody& rb, const std::vector<Collider*>& solids,
                                            const Vec3& scale);

    /// A collider of `p` changed its shape, centre or trigger flag, or its body
    /// turned kinematic or back, since `p` was built.
    static bool Outdated(const PhysicsProxy& p);

private:
    btCollisionShape* ShapeFor(PhysicsProxy& p, Collider& c, const Vec3& scale, bool allowMesh);
    static void Record(PhysicsProxy& p, Collider& c);

    PhysicsShapes shapes_;
};

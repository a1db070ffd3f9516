/*
 * Casts one straight segment through a Bullet world and reports the nearest collider that counts
 * as solid for the caller. `Run` checks its input, turns direction and distance into two end
 * points and hands Bullet a `LayerRay`. Bullet first asks `needsCollision` whether an object is
 * worth testing, then passes each hit it finds to `addSingleResult`, which may refuse it. `Holds`
 * supports that refusal with an exact inside test. The accepted collider and the base class's
 * point, normal and fraction must describe the same hit, because `Run` reads them together
 * afterwards.
 */
#include "platform/physics/RaycastQuery.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/RaycastHit.h"

namespace {


/// Whether a convex shape placed at `pose` holds `point` (meshes hold nothing).
bool Holds(const btCollisionShape& shape, const btTransform& pose, const btVector3& point) {
    // The point moves into the shape's own frame, so the tests below can ignore its position and
    // rotation. They are strict: a point exactly on the surface counts as outside.
    const btVector3 p = pose.invXform(point);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::abs(p.x()) < half.x() && std::abs(p.y()) < half.y() && std::abs(p.z()) < half.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return p.length2() < r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int axis = capsule.getUpAxis();
            btVector3 onAxis(0, 0, 0);
            // The nearest point of the capsule's inner segment; the half height leaves out the
            // round caps. With half height 1 and radius 0.5, a point 1.3 up the axis clamps to 1,
            // is 0.3 away and so lies inside.
            onAxis[axis] = btClamped(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return (p - onAxis).length2() < capsule.getRadius() * capsule.getRadius();
        }
        default:
            return false;
    }
}

/// Closest hit that skips triggers, other layers, objects on their way out, and shapes the ray starts in.
class LayerRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    LayerRay(const btVector3& from, const btVector3& to, int mask)
        : ClosestRayResultCallback(from, to), mask_(mask) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* p = co ? static_cast<const PhysicsProxy*>(co->getUserPointer()) : nullptr;
        // Objects without a proxy have no collider to report, so they are passed over like
        // triggers.
        if (!p || p->trigger) return false;
        const GameObject& go = *p->object;
        if (go.isMarkedForDestroy() || !go.activeInHierarchy()) return false;
        const int layer = go.layer;
        // A shift by a negative count or by more than 31 is undefined, so the range is checked
        // before the mask is built.
        if (layer < 0 || layer > 31) return false;
        // Mask 5 has bits 0 and 2 set: layer 2 gives 4 and passes, layer 1 gives 0 and is skipped.
        return (mask_ & (1 << layer)) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* p = static_cast<const PhysicsProxy*>(r.m_collisionObject->getUserPointer());
        // For a convex child of a compound, Bullet puts the child's index in `m_triangleIndex`; a
        // body with a single shape uses entry 0.
        const int child = (p->compound && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* collider = p->ColliderAt(child);
        // Returning the fraction unchanged refuses the hit without shortening the ray, so shapes
        // farther along can still be found.
        if (!collider) return m_closestHitFraction;
        // A ray that starts inside a shape does not hit it (a body probing the ground below itself).
        if (child >= 0 && child < static_cast<int>(p->childShapes.size())) {
            // The object's transform places a single shape; a compound child also needs its own
            // offset applied on the right.
            btTransform pose = r.m_collisionObject->getWorldTransform();
            if (p->compound) {
                pose = pose * static_cast<const btCompoundShape*>(r.m_collisionObject->getCollisionShape())
                                  ->getChildTransform(child);
            }
            if (Holds(*p->childShapes[static_cast<size_t>(child)], pose, m_rayFromWorld)) return m_closestHitFraction;
        }
        // Hits need not arrive in order of distance. A farther one must stop here, before
        // `collider_` is overwritten, or the collider would no longer match the stored point and
        // normal.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        collider_ = collider;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    // Null until a hit is accepted.
    Collider* collider_ = nullptr;

private:
    int mask_;
};

}  // namespace

bool RaycastQuery::Run(btCollisionWorld& world, const Vec3& origin, const Vec3& direction, RaycastHit* hit,
                       float maxDistance, int layerMask) {
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN. An infinite `maxDistance` passes and is cut to
    // `kUnlimitedLength` below.
    if (!math::IsFinite(origin) || !math::IsFinite(direction) || !(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    const float reach = std::min(maxDistance, kUnlimitedLength);
    // Dividing by the length makes the reach independent of how long `direction` is.
    const Vec3 to = origin + direction / length * reach;
    LayerRay ray(bt::ToBt(origin), bt::ToBt(to), layerMask);
    world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit() || !ray.collider_) return false;
    // Callers that need only a yes or no may pass null; on a miss `hit` is left untouched.
    if (hit) {
        hit->point = bt::ToVec3(ray.m_hitPointWorld);
        const Vec3 normal = bt::ToVec3(ray.m_hitNormalWorld);
        // A zero normal cannot be normalized, so the surface is then taken to face straight back
        // along the ray.
        hit->normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : -direction / length;
        // The fraction runs from 0 to 1 over the cast segment: 0.2 of a reach of 50 is a distance
        // of 10.
        hit->distance = ray.m_closestHitFraction * reach;
        hit->collider = ray.collider_;
    }
    return true;
}

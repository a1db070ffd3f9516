/*
 * Decides which pairs Bullet examines, in two stages. `MayMeet` judges whole collision objects:
 * the cheap group and mask bits first, then the `PhysicsProxy` behind each one, reached through
 * Bullet's user pointers. `ShapesMayTouch` judges single child shapes, since one compound can hold
 * several colliders and only some of them may be ignored.
 */
#include "platform/physics/PairFilter.h"

#include <btBulletCollisionCommon.h>

#include "platform/scene/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

const PhysicsProxy* ProxyOf(const btBroadphaseProxy& p) {
    const auto* co = static_cast<const btCollisionObject*>(p.m_clientObject);
    return co ? static_cast<const PhysicsProxy*>(co->getUserPointer()) : nullptr;
}

/// A collider never meets the body it belongs to (its own object or a child of the body's object).
bool PartOfBody(const PhysicsProxy& body, const PhysicsProxy& other) {
    if (!body.rigidbody) return false;
    return other.object->transform().IsChildOf(body.object->transform());
}

}  // namespace

bool PairFilter::MayMeet(const btBroadphaseProxy& p0, const btBroadphaseProxy& p1, const CollisionFilter& rules) {
    // Both sides must agree. Two static proxies fail here, because the world leaves the static
    // group out of a static proxy's mask.
    if (!(p0.m_collisionFilterGroup & p1.m_collisionFilterMask) ||
        !(p1.m_collisionFilterGroup & p0.m_collisionFilterMask)) {
        return false;
    }
    const PhysicsProxy* a = ProxyOf(p0);
    const PhysicsProxy* b = ProxyOf(p1);
    // Without a `PhysicsProxy` on both sides, the bits above are the whole answer.
    if (!a || !b) return true;
    if (a->object == b->object) return false;
    return !PartOfBody(*a, *b) && !PartOfBody(*b, *a) && rules.Allows(*a, *b);
}

bool PairFilter::ShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    const PhysicsWorld* world = PhysicsWorld::Current();
    const auto* a = static_cast<const Collider*>(s0->getUserPointer());
    const auto* b = static_cast<const Collider*>(s1->getUserPointer());
    // Only a pair recorded as ignored is turned down; a missing world or collider lets the shapes
    // meet.
    return !world || !a || !b || !world->IsIgnored(*a, *b);
}

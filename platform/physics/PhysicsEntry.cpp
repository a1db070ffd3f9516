/*
 * Answers what the world asks before it touches Bullet: has an object moved, changed or merely
 * turned, and can a ray reach it. The checks compare the live object with what was recorded when
 * its proxies were built or last placed. `RecordStand` must have run before `SameStand` means
 * anything.
 */
#include "platform/physics/PhysicsEntry.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ProxyBuilder.h"
#include "platform/physics/Rigidbody.h"

bool PhysicsEntry::Stale() const {
    const GameObject* go = ref.Get();
    if (!go || go->isMarkedForDestroy() || go->layer != layer) return true;
    const Transform& t = go->transform();
    // A pose version can only be compared within one transform, so a replaced transform counts as
    // stale whatever its number.
    return &t != transform || t.poseVersion() != poseVersion;
}

bool PhysicsEntry::ShapesOutdated() const {
    return std::any_of(proxies.begin(), proxies.end(), [](const auto& p) { return ProxyBuilder::Outdated(*p); });
}

bool PhysicsEntry::BodyKindChanged() const {
    // Needs at least one proxy. A rigid body's proxy is built before its triggers, so it is the
    // front one.
    const PhysicsProxy& p = *proxies.front();
    return p.rigidbody && p.rigidbody->isKinematic != (p.motion == ProxyMotion::Kinematic);
}

bool PhysicsEntry::TurnsInPlace(const Vec3& position) const {
    for (const auto& p : proxies) {
        if (p->rigidbody || p->compound || p->builtShapes.size() != 1 ||
            p->builtShapes[0].kind != ColliderShape::Kind::Sphere || p->offset != Vec3(0.0f) ||
            bt::ToVec3(p->collisionObject->getWorldTransform().getOrigin()) != position) {
            return false;
        }
    }
    // The loop also passes when there are no proxies, which must not count as a ball.
    return !proxies.empty();
}

void PhysicsEntry::RecordStand(const Transform& t) {
    parent = t.parent();
    parentPoseVersion = parent ? parent->poseVersion() : 0;
    localPosition = t.localPosition();
    localScale = t.localScale();
}

bool PhysicsEntry::SameStand(const Transform& t) const {
    // The stored parent is followed only after it proved to be the current one.
    return t.parent() == parent && (!parent || parent->poseVersion() == parentPoseVersion) &&
           t.localPosition() == localPosition && t.localScale() == localScale;
}

bool PhysicsEntry::OutOfReach(int rayMask) const {
    if (proxies.empty()) return false;
    const GameObject* go = ref.Get();
    if (!go || go->isMarkedForDestroy()) return false;  // to be taken out now
    // A layer outside 0..31 has no mask bit and cannot be shifted by, so it counts as reachable.
    // Layer 2 with a mask lacking bit 2 is out of reach.
    return triggersOnly || (go->layer >= 0 && go->layer < 32 && !(rayMask & (1 << go->layer)));
}

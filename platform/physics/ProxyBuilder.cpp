/*
 * Builds Bullet collision objects from colliders, either one lone collider as a plain collision
 * object or all solid colliders of an object as one rigid body. Both paths get their shapes from
 * `ShapeFor`, which parks ownership in the proxy and hands back raw pointers, so shapes and
 * collision object must live and die with that proxy. Both then call `Record` for the colliders
 * that yielded a shape, and `Outdated` later compares those snapshots with the live colliders.
 * Neither path sets a pose or adds anything to a world.
 */
#include "platform/physics/ProxyBuilder.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

// The four lists grow together, so one index means the same collider in each; `Outdated` relies on
// that.
void ProxyBuilder::Record(PhysicsProxy& p, Collider& c) {
    p.colliders.push_back(&c);
    p.builtShapes.push_back(c.shape());
    p.builtCenters.push_back(c.center());
    p.builtTriggers.push_back(c.isTrigger());
}

// Scale, friction and bounciness are not compared here, and the recorded collider pointers are
// dereferenced, so they must still be alive.
bool ProxyBuilder::Outdated(const PhysicsProxy& p) {
    for (size_t i = 0; i < p.colliders.size(); ++i) {
        const Collider& c = *p.colliders[i];
        if (c.isTrigger() != p.builtTriggers[i] || c.center() != p.builtCenters[i] || !(c.shape() == p.builtShapes[i])) {
            return true;
        }
    }
    // Loose proxies have no rigidbody and skip this test, even when their motion is Kinematic.
    return p.rigidbody && p.rigidbody->isKinematic != (p.motion == ProxyMotion::Kinematic);
}

btCollisionShape* ProxyBuilder::ShapeFor(PhysicsProxy& p, Collider& c, const Vec3& scale, bool allowMesh) {
    const ColliderShape desc = c.shape();
    if (desc.kind == ColliderShape::Kind::Mesh) {
        if (!allowMesh) {
            Log::Warning("Physics: mesh collider on '" + c.gameObject().name +
                         "' cannot be part of a dynamic rigid body; it is left out");
            return nullptr;
        }
        auto mesh = shapes_.BuildMesh(desc.mesh, scale, c.gameObject().name);
        if (!mesh) return nullptr;
        p.meshes.push_back(mesh);
        return mesh->shape();
    }
    auto shape = shapes_.BuildConvex(desc, scale, c.gameObject().name);
    if (!shape) return nullptr;
    // Lets the pair filter tell the shapes of one body apart (convex shapes are never shared).
    shape->setUserPointer(&c);
    p.shapes.push_back(std::move(shape));
    // `shape` was emptied by the move, so the pointer is read back from the list.
    return p.shapes.back().get();
}

std::unique_ptr<PhysicsProxy> ProxyBuilder::BuildLoose(GameObject& go, Collider& c, ProxyMotion motion,
                                                        const Vec3& scale) {
    auto p = std::make_unique<PhysicsProxy>();
    p->object = &go;
    p->layer = go.layer;
    p->trigger = c.isTrigger();
    p->motion = motion;
    btCollisionShape* shape = ShapeFor(*p, c, scale, true);
    if (!shape) return nullptr;
    Record(*p, c);
    p->childShapes.push_back(shape);
    // The shape is not shifted itself; the scaled centre is kept beside it. Centre (0, 1, 0) at
    // scale 2 gives offset (0, 2, 0).
    p->offset = c.center() * scale;
    p->collisionObject = std::make_unique<btCollisionObject>();
    btCollisionObject& co = *p->collisionObject;
    co.setCollisionShape(shape);
    co.setUserPointer(p.get());
    co.setFriction(c.friction());
    co.setRestitution(c.bounciness());
    int flags = co.getCollisionFlags();
    if (p->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= motion == ProxyMotion::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!p->meshes.empty()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    co.setCollisionFlags(flags);
    return p;
}

std::unique_ptr<PhysicsProxy> ProxyBuilder::BuildBody(GameObject& go, Rigidbody& rb,
                                                       const std::vector<Collider*>& solids, const Vec3& scale) {
    auto p = std::make_unique<PhysicsProxy>();
    p->object = &go;
    p->layer = go.layer;
    p->rigidbody = &rb;
    p->motion = rb.isKinematic ? ProxyMotion::Kinematic : ProxyMotion::Dynamic;
    std::vector<Collider*> used;
    for (Collider* c : solids) {
        if (btCollisionShape* s = ShapeFor(*p, *c, scale, rb.isKinematic)) {
            used.push_back(c);
            // Pushed together with `used`, so index i names the same collider in both lists even
            // after one was skipped.
            p->childShapes.push_back(s);
        }
    }
    btCollisionShape* top = nullptr;
    // A lone centred shape needs no wrapper. The compound path leaves the body's origin, which
    // Bullet takes as its centre of mass, at the object's origin.
    if (used.size() == 1 && used[0]->center() == Vec3(0.0f)) {
        top = p->childShapes[0];
    } else {
        // Several shapes, an offset shape or none at all: a compound (children keep the collider order).
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(used.size()));
        for (size_t i = 0; i < used.size(); ++i) {
            btTransform local(btQuaternion::getIdentity(), bt::ToBt(used[i]->center() * scale));
            compound->addChildShape(local, p->childShapes[i]);
        }
        p->compound = true;
        p->shapes.push_back(std::move(compound));
        top = p->shapes.back().get();
    }
    for (Collider* c : used) Record(*p, *c);

    btVector3 unit(0, 0, 0);
    if (!used.empty()) {
        // Inertia grows linearly with mass, so it is computed for mass 1 and multiplied below: 0.4
        // per unit at mass 3 gives 1.2.
        top->calculateLocalInertia(1.0f, unit);
    } else {
        unit.setValue(0.1f, 0.1f, 0.1f);  // a bare body turns like a small ball
    }
    p->unitInertia = bt::ToVec3(unit);
    // Bullet treats zero mass as immovable, so a dynamic body with mass 0 gets 1e-6 instead.
    const float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, kMinMass);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, top, unit * mass);
    if (!used.empty()) {
        // A body has a single friction and bounciness, taken from the first collider that got a
        // shape.
        info.m_friction = used[0]->friction();
        info.m_restitution = used[0]->bounciness();
    }
    auto body = std::make_unique<btRigidBody>(info);
    p->appliedMass = mass;
    body->setUserPointer(p.get());
    if (rb.isKinematic) {
        // Bullet marks massless bodies static; a kinematic one moves and must meet static triggers.
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    bool hasMesh = !p->meshes.empty();
    if (hasMesh) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // The body never falls asleep, so it needs no waking when something changes.
    body->setActivationState(DISABLE_DEACTIVATION);
    if (!rb.isKinematic && !used.empty()) {
        // Fast bodies landing on big triangles must not pass through them.
        btVector3 lo, hi;
        top->getAabb(btTransform::getIdentity(), lo, hi);
        // A 2 x 1 x 4 box has half extents 1, 0.5 and 2: the smallest, 0.5, gives a threshold of
        // 0.25 units of motion per step and a sphere radius of 0.475.
        const btVector3 half = (hi - lo) * 0.5f;
        const float smallest = std::min({half.x(), half.y(), half.z()});
        // The swept sphere fits inside the shape, so it never stops the body short of a real hit.
        body->setCcdMotionThreshold(smallest * 0.5f);
        body->setCcdSweptSphereRadius(smallest * 0.95f);
    }
    p->collisionObject = std::move(body);
    return p;
}

#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/ProxyBuilder.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RaycastQuery.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kMinMass = ProxyBuilder::kMinMass;

/// Bodies glide over the seams of triangle meshes instead of catching on them.
bool SmoothMeshSeams(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*partId0*/, int /*index0*/,
                     const btCollisionObjectWrapper* w1, int partId1, int index1) {
    // Against a mesh, Bullet always puts the mesh second; the helper wants it first.
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    return true;
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

/// Bullet's hook for which pairs it looks at.
class BroadphaseFilter : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(const CollisionFilter& rules) : rules_(rules) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairFilter::MayMeet(*p0, *p1, rules_);
    }

private:
    const CollisionFilter& rules_;
};

int GroupOf(ProxyMotion motion) {
    return motion == ProxyMotion::Static ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
}
int MaskOf(ProxyMotion motion) {
    return motion == ProxyMotion::Static ? (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter)
                                         : btBroadphaseProxy::AllFilter;
}

/// Bullet's pools of contact manifolds and pair algorithms, sized for a race (under a
/// hundred overlapping pairs on the busiest stage) rather than Bullet's 4,096 each (4 MB);
/// a busier world takes the rest from the heap as it goes.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl : TransformWatcher {
    Engine* engine = nullptr;

    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    CollisionFilter rules;
    BroadphaseFilter filter{rules};

    ProxyBuilder builder;
    ContactTracker contacts;
    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    std::unordered_map<const GameObject*, PhysicsEntry*> byObject;
    bool anyDirty = false;
    /// Entries whose transform moved since they were last visited: all a query between
    /// steps has to bring up to date.
    std::vector<PhysicsEntry*> moved;
    /// The scene's count of objects marked for destruction when everything was last visited.
    uint64_t marksSeen = 0;
    uint64_t steps = 0;
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    ContactAddedCallback previousAdded = nullptr;
    CalculateCombinedCallback previousFriction = nullptr;
    CalculateCombinedCallback previousRestitution = nullptr;
    btShapePairCallback previousChildPair = nullptr;
    btShapePairCallback previousChildChildPair = nullptr;

    void Teardown(PhysicsEntry& e);
    void Build(PhysicsEntry& e);
    void AddToWorld(PhysicsProxy& p);
    void Place(PhysicsEntry& e, PhysicsProxy& p, const btTransform& pose);
    /// Brings Bullet up to date with the scene: everything before a step, only what a
    /// ray on `queryMask` could meet before a query.
    void Sync(float stepSeconds, bool stepping, int queryMask = ~0);
    void Visit(PhysicsEntry& e, float stepSeconds, bool stepping);
    void PoseChanged(Transform& transform) override;
    void Unwatch(PhysicsEntry& e);
    void PrepareBody(PhysicsProxy& p, float stepSeconds);
    void WriteBack();
    void Compact();
    void RebuildAll();
};

// ---------------------------------------------------------------------------------------------
// Bringing objects into the world and taking them out

void PhysicsWorld::Impl::AddToWorld(PhysicsProxy& p) {
    if (p.rigidbody) {
        auto* body = static_cast<btRigidBody*>(p.collisionObject.get());
        world.addRigidBody(body, GroupOf(p.motion), MaskOf(p.motion));
        body->forceActivationState(DISABLE_DEACTIVATION);  // frozen or slow bodies must not fall asleep
        Rigidbody& rb = *p.rigidbody;
        // Adding a body resets its gravity to the world's: set ours afterwards.
        body->setGravity(bt::ToBt(rb.useGravity && p.motion == ProxyMotion::Dynamic ? gravity : Vec3(0.0f)));
        if (p.motion == ProxyMotion::Dynamic) {
            p.appliedConstraints = rb.constraints;
            p.linearFactor = RigidbodyConstraints::FreeLinear(rb.constraints);
            p.angularFactor = RigidbodyConstraints::FreeAngular(rb.constraints);
            body->setLinearFactor(bt::ToBt(p.linearFactor));
            body->setAngularFactor(bt::ToBt(p.angularFactor));
            body->setLinearVelocity(bt::ToBt(rb.velocity_ * p.linearFactor));
            body->setAngularVelocity(bt::ToBt(rb.angularVelocity_ * p.angularFactor));
        }
        rb.body_ = body;
    } else {
        p.collisionObject->setActivationState(p.motion == ProxyMotion::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        world.addCollisionObject(p.collisionObject.get(), GroupOf(p.motion), MaskOf(p.motion));
    }
}

void PhysicsWorld::Impl::Build(PhysicsEntry& e) {
    e.dirty = false;
    e.triggersOnly = false;
    e.active = false;
    e.fieldsChanged = false;
    e.ball = false;
    GameObject* go = e.ref.Get();
    if (!go || go->isMarkedForDestroy() || !go->activeInHierarchy()) return;
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    if (rb && !rb->isActiveAndEnabled()) rb = nullptr;
    std::vector<Collider*> solids, triggers;
    for (Collider* c : go->GetComponents<Collider>()) {
        if (c->isActiveAndEnabled()) (c->isTrigger() ? triggers : solids).push_back(c);
    }
    Transform& t = go->transform();
    e.transform = &t;
    e.layer = go->layer;
    e.scale = t.lossyScale();
    e.poseVersion = t.poseVersion();
    e.lastPosition = t.position();
    const btTransform pose(bt::ToBt(t.rotation()), bt::ToBt(e.lastPosition));

    if (rb) {
        e.proxies.push_back(builder.BuildBody(*go, *rb, solids, e.scale));
    } else {
        for (Collider* c : solids) {
            if (auto p = builder.BuildLoose(*go, *c, e.moved ? ProxyMotion::Moved : ProxyMotion::Static, e.scale)) {
                e.proxies.push_back(std::move(p));
            }
        }
    }
    // Triggers stand alone, so that they never push; on a body they ride along with it.
    const ProxyMotion triggerMotion = (rb || e.moved) ? ProxyMotion::Moved : ProxyMotion::Static;
    for (Collider* c : triggers) {
        if (auto p = builder.BuildLoose(*go, *c, triggerMotion, e.scale)) e.proxies.push_back(std::move(p));
    }
    e.triggersOnly = !e.proxies.empty() &&
                     std::all_of(e.proxies.begin(), e.proxies.end(), [](const auto& p) { return p->trigger; });
    e.active = std::any_of(e.proxies.begin(), e.proxies.end(),
                           [](const auto& p) { return p->motion != ProxyMotion::Static; });
    // Only rays need to hear of a move at once; the step sees a trigger's move by itself.
    if (!e.triggersOnly) {
        t.SetWatcher(this);
    } else if (t.watcher() == this) {
        t.SetWatcher(nullptr);
    }
    for (auto& p : e.proxies) {
        btTransform placed = pose;
        if (!p->rigidbody) placed = pose * btTransform(btQuaternion::getIdentity(), bt::ToBt(p->offset));
        p->collisionObject->setWorldTransform(placed);
        p->collisionObject->setInterpolationWorldTransform(placed);
        AddToWorld(*p);
    }
    e.ball = !e.active && e.TurnsInPlace(e.lastPosition);
    if (e.ball) e.RecordStand(t);
}

void PhysicsWorld::Impl::Teardown(PhysicsEntry& e) {
    for (auto& p : e.proxies) {
        if (p->rigidbody) {
            auto* body = static_cast<btRigidBody*>(p->collisionObject.get());
            if (p->motion == ProxyMotion::Dynamic) {
                p->rigidbody->velocity_ = bt::ToVec3(body->getLinearVelocity());
                p->rigidbody->angularVelocity_ = bt::ToVec3(body->getAngularVelocity());
            }
            p->rigidbody->body_ = nullptr;
            world.removeRigidBody(body);
        } else {
            world.removeCollisionObject(p->collisionObject.get());
        }
    }
    e.proxies.clear();
}

// ---------------------------------------------------------------------------------------------
// Keeping Bullet in step with the scene

void PhysicsWorld::Impl::Place(PhysicsEntry& e, PhysicsProxy& p, const btTransform& pose) {
    btCollisionObject& co = *p.collisionObject;
    const btTransform placed = p.rigidbody ? pose : pose * btTransform(btQuaternion::getIdentity(), bt::ToBt(p.offset));
    if (p.motion == ProxyMotion::Static) {
        // It moved after all: from now on it is carried, and meets other carried things.
        e.moved = true;
        e.active = true;
        e.ball = false;
        world.removeCollisionObject(&co);
        p.motion = ProxyMotion::Moved;
        co.setCollisionFlags((co.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        co.forceActivationState(DISABLE_DEACTIVATION);
        co.setWorldTransform(placed);
        co.setInterpolationWorldTransform(placed);
        world.addCollisionObject(&co, GroupOf(p.motion), MaskOf(p.motion));
        return;
    }
    co.setWorldTransform(placed);
    // A kinematic body keeps its previous pose there: Bullet derives the velocity it pushes with from the two.
    if (p.motion != ProxyMotion::Kinematic) co.setInterpolationWorldTransform(placed);
    world.updateSingleAabb(&co);
}

void PhysicsWorld::Impl::PrepareBody(PhysicsProxy& p, float dt) {
    Rigidbody& rb = *p.rigidbody;
    auto* body = static_cast<btRigidBody*>(p.collisionObject.get());
    float mass = rb.mass;
    if (!(mass >= kMinMass)) {
        if (!p.warnedMass) {
            Log::Warning("Physics: rigid body on '" + p.object->name + "' has mass " + std::to_string(rb.mass) +
                         "; using " + std::to_string(kMinMass));
            p.warnedMass = true;
        }
        mass = kMinMass;
    }
    if (mass != p.appliedMass) {
        body->setMassProps(mass, bt::ToBt(p.unitInertia * mass));
        body->updateInertiaTensor();
        p.appliedMass = mass;
    }
    if (rb.constraints != p.appliedConstraints) {
        p.appliedConstraints = rb.constraints;
        p.linearFactor = RigidbodyConstraints::FreeLinear(rb.constraints);
        p.angularFactor = RigidbodyConstraints::FreeAngular(rb.constraints);
        body->setLinearFactor(bt::ToBt(p.linearFactor));
        body->setAngularFactor(bt::ToBt(p.angularFactor));
    }
    body->setGravity(bt::ToBt(rb.useGravity ? gravity : Vec3(0.0f)));

    // Bullet lets set velocities through on frozen axes: keep them at zero ourselves.
    Vec3 v = bt::ToVec3(body->getLinearVelocity()) * p.linearFactor;
    Vec3 w = bt::ToVec3(body->getAngularVelocity()) * p.angularFactor;
    v *= std::max(0.0f, 1.0f - rb.drag * dt);
    w *= std::max(0.0f, 1.0f - rb.angularDrag * dt);
    v += (rb.pendingForce_ * dt / mass + rb.pendingAcceleration_ * dt + rb.pendingImpulse_ / mass +
          rb.pendingVelocityChange_) *
         p.linearFactor;
    w += (rb.pendingAngularAcceleration_ * dt + rb.pendingAngularVelocityChange_) * p.angularFactor;
    body->setLinearVelocity(bt::ToBt(v));
    body->setAngularVelocity(bt::ToBt(w));
    if (rb.pendingTorque_ != Vec3(0.0f)) body->applyTorque(bt::ToBt(rb.pendingTorque_));
    if (rb.pendingTorqueImpulse_ != Vec3(0.0f)) body->applyTorqueImpulse(bt::ToBt(rb.pendingTorqueImpulse_));
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = Vec3(0.0f);
    rb.pendingTorque_ = rb.pendingTorqueImpulse_ = Vec3(0.0f);
    rb.pendingAngularAcceleration_ = rb.pendingAngularVelocityChange_ = Vec3(0.0f);
    p.velocity = v;
}

void PhysicsWorld::Impl::Compact() {
    for (size_t i = 0; i < entries.size();) {
        PhysicsEntry& e = *entries[i];
        if (!e.dirty && e.proxies.empty()) {
            Unwatch(e);
            if (e.queued) moved.erase(std::find(moved.begin(), moved.end(), &e));
            byObject.erase(e.key);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void PhysicsWorld::Impl::RebuildAll() {
    // Bullet keeps the pairs it has found; new rules reach them only through new proxies.
    for (auto& e : entries) {
        if (e->proxies.empty()) continue;
        Teardown(*e);
        e->dirty = true;
        anyDirty = true;
    }
}

void PhysicsWorld::Impl::PoseChanged(Transform& transform) {
    auto it = byObject.find(&transform.gameObject());
    if (it == byObject.end() || it->second->queued || it->second->triggersOnly) return;
    it->second->queued = true;
    moved.push_back(it->second);
}

void PhysicsWorld::Impl::Unwatch(PhysicsEntry& e) {
    GameObject* go = e.ref.Get();
    if (go && go->transform().watcher() == this) go->transform().SetWatcher(nullptr);
}

void PhysicsWorld::Impl::Sync(float dt, bool stepping, int queryMask) {
    if (anyDirty) {
        anyDirty = false;
        for (auto& e : entries) {
            if (e->dirty) {
                Teardown(*e);
                Build(*e);
            }
        }
        Compact();
    }
    const uint64_t marks = engine->scene().objectsMarked();
    if (!stepping && marks == marksSeen) {
        // A query between steps: only what moved since (nothing was marked for destruction).
        // Rays never meet triggers nor layers outside their mask: what they cannot hit
        // waits for a query that can, or for the step.
        size_t waiting = 0;
        for (size_t i = 0; i < moved.size(); ++i) {
            PhysicsEntry* e = moved[i];
            if (e->OutOfReach(queryMask)) {
                moved[waiting++] = e;
                continue;
            }
            e->queued = false;
            if (!e->proxies.empty()) Visit(*e, dt, false);
        }
        moved.resize(waiting);
        return;
    }
    marksSeen = marks;
    for (PhysicsEntry* e : moved) e->queued = false;
    moved.clear();
    // In the order of the entries, whatever order things moved in: the order Bullet
    // hears of them decides the order of its pairs, and so the simulation's result.
    // What stands still and did not change has nothing to tell Bullet.
    for (auto& owned : entries) {
        PhysicsEntry& e = *owned;
        if (e.proxies.empty()) continue;
        if ((stepping && (e.active || e.fieldsChanged)) || e.Stale()) Visit(e, dt, stepping);
    }
}

void PhysicsWorld::Impl::Visit(PhysicsEntry& e, float dt, bool stepping) {
    GameObject* go = e.ref.Get();
    if (!go || go->isMarkedForDestroy()) {
        // Gone for queries at once; its components hear nothing more.
        Teardown(e);
        return;
    }
    Transform& t = go->transform();
    if (&t != e.transform) {
        // A transform replaced (the object became a UI rectangle, say).
        e.transform = &t;
        if (!e.triggersOnly) t.SetWatcher(this);
    }
    const bool moved = t.poseVersion() != e.poseVersion;
    if (moved && e.ball && !e.fieldsChanged && go->layer == e.layer && e.SameStand(t)) {
        // A ball turning about its own centre (a spinning coin) is the same ball in the same place.
        e.poseVersion = t.poseVersion();
        return;
    }
    // Collider fields that changed are picked up by the next step (as the colliders
    // promise); they said so, so only their entry compares its shapes again.
    const bool rebuild = stepping && (e.fieldsChanged ? e.ShapesOutdated() : e.BodyKindChanged());
    if ((moved && t.lossyScale() != e.scale) || go->layer != e.layer || rebuild) {
        Teardown(e);
        Build(e);
        return;
    }
    // A query between steps may have placed things already: the step still measures
    // how far they went since the last step.
    const Vec3 position = (moved || stepping) ? t.position() : e.lastPosition;
    if (moved && e.TurnsInPlace(position)) {
        // A ball turning about its own centre (a spinning coin) is the same ball: nothing to place.
        e.poseVersion = t.poseVersion();
    } else if (moved) {
        const btTransform pose(bt::ToBt(t.rotation()), bt::ToBt(position));
        for (auto& p : e.proxies) Place(e, *p, pose);
        e.poseVersion = t.poseVersion();
    }
    const bool materials = stepping && e.fieldsChanged;
    if (stepping) e.fieldsChanged = false;
    for (auto& p : e.proxies) {
        if ((materials || (p->motion != ProxyMotion::Static && !p->rigidbody)) && !p->colliders.empty()) {
            p->collisionObject->setFriction(p->colliders[0]->friction());
            p->collisionObject->setRestitution(p->colliders[0]->bounciness());
        }
        if (p->motion == ProxyMotion::Static || !stepping) continue;
        if (p->motion == ProxyMotion::Dynamic) {
            PrepareBody(*p, dt);
        } else if (p->motion == ProxyMotion::Kinematic || !p->rigidbody) {
            const bool ridesBody = e.proxies.front()->motion == ProxyMotion::Dynamic;
            if (!ridesBody) p->velocity = dt > 0.0f ? (position - e.lastPosition) / dt : Vec3(0.0f);
        }
    }
    if (stepping) e.lastPosition = position;
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& owned : entries) {
        PhysicsEntry& e = *owned;
        if (e.proxies.empty() || e.proxies.front()->motion != ProxyMotion::Dynamic) continue;
        PhysicsProxy& p = *e.proxies.front();
        GameObject* go = e.ref.Get();
        if (!go) continue;
        auto* body = static_cast<btRigidBody*>(p.collisionObject.get());
        body->setLinearVelocity(body->getLinearVelocity() * bt::ToBt(p.linearFactor));
        body->setAngularVelocity(body->getAngularVelocity() * bt::ToBt(p.angularFactor));
        const btTransform& pose = body->getWorldTransform();
        Transform& t = go->transform();
        t.SetPositionAndRotation(bt::ToVec3(pose.getOrigin()), bt::ToQuat(pose.getRotation()));
        e.poseVersion = t.poseVersion();
        e.lastPosition = bt::ToVec3(pose.getOrigin());
        // Triggers on the body ride along for the next step.
        for (size_t i = 1; i < e.proxies.size(); ++i) {
            e.proxies[i]->velocity = p.velocity;
            Place(e, *e.proxies[i], pose);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The system

PhysicsWorld& PhysicsWorld::Start(Engine& engine) { return engine.Part<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
    impl_->engine = &engine;
    impl_->world.setGravity(bt::ToBt(impl_->gravity));
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->previousAdded = gContactAddedCallback;
    impl_->previousFriction = gCalculateCombinedFrictionCallback;
    impl_->previousRestitution = gCalculateCombinedRestitutionCallback;
    gContactAddedCallback = SmoothMeshSeams;
    gCalculateCombinedFrictionCallback = AverageFriction;
    gCalculateCombinedRestitutionCallback = AverageRestitution;
    impl_->previousChildPair = gCompoundChildShapePairCallback;
    impl_->previousChildChildPair = gCompoundCompoundChildShapePairCallback;
    gCompoundChildShapePairCallback = PairFilter::ShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = PairFilter::ShapesMayTouch;
    // Colliders that woke before the world existed join now.
    engine.scene().Visit([this](GameObject& go) {
        if (go.GetComponent<Collider>() || go.GetComponent<Rigidbody>()) ObjectChanged(go);
        return true;
    });
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& e : impl_->entries) {
        impl_->Unwatch(*e);
        impl_->Teardown(*e);
    }
    impl_->entries.clear();
    impl_->byObject.clear();
    impl_->contacts.Clear();
    gContactAddedCallback = impl_->previousAdded;
    gCalculateCombinedFrictionCallback = impl_->previousFriction;
    gCalculateCombinedRestitutionCallback = impl_->previousRestitution;
    gCompoundChildShapePairCallback = impl_->previousChildPair;
    gCompoundCompoundChildShapePairCallback = impl_->previousChildChildPair;
    impl_->engine->RemoveSystem(*this);
}

PhysicsWorld* PhysicsWorld::Current() { return Engine::ExistingPart<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Warning("Physics: gravity must be finite; it stays as it was");
        return;
    }
    impl_->gravity = g;
    impl_->world.setGravity(bt::ToBt(g));
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    if (!impl_->rules.SetLayersCollide(layerA, layerB, collide)) {
        Log::Warning("Physics: layers " + std::to_string(layerA) + " and " + std::to_string(layerB) +
                     " are not both in 0..31; the collision matrix stays as it was");
        return;
    }
    impl_->RebuildAll();
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return impl_->rules.LayersCollide(layerA, layerB); }

void PhysicsWorld::ResetLayerCollisions() {
    impl_->rules.ResetLayers();
    impl_->RebuildAll();
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (impl_->rules.Ignored(a.physicsId(), b.physicsId()) == ignore) return;
    impl_->rules.SetIgnored(a.physicsId(), b.physicsId(), ignore);
    ObjectChanged(a.gameObject());
    ObjectChanged(b.gameObject());
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const {
    return impl_->rules.Ignored(a.physicsId(), b.physicsId());
}

void PhysicsWorld::ColliderGone(const Collider& collider) { impl_->rules.Forget(collider.physicsId()); }

void PhysicsWorld::ColliderChanged(const Collider& collider) {
    auto it = impl_->byObject.find(&collider.gameObject());
    if (it != impl_->byObject.end()) it->second->fieldsChanged = true;
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

int PhysicsWorld::collisionObjectCount() const { return impl_->world.getNumCollisionObjects(); }

void PhysicsWorld::ObjectChanged(GameObject& object) {
    PhysicsEntry*& slot = impl_->byObject[&object];
    if (!slot) {
        impl_->entries.push_back(std::make_unique<PhysicsEntry>());
        slot = impl_->entries.back().get();
        slot->key = &object;
    }
    impl_->Teardown(*slot);
    if (slot->ref.Get() != &object) {
        // New, or a dead object's entry whose address came back with a new object.
        slot->ref = Ref<GameObject>(&object);
        slot->moved = false;
    }
    slot->dirty = true;
    impl_->anyDirty = true;
}

void PhysicsWorld::PhysicsStep(float stepSeconds) {
    if (!(stepSeconds > 0.0f)) return;
    ++impl_->steps;
    impl_->Sync(stepSeconds, true);
    impl_->world.stepSimulation(stepSeconds, 0);
    impl_->WriteBack();
    impl_->contacts.Collect(impl_->dispatcher);
    impl_->contacts.Dispatch();
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask) {
    impl_->Sync(0.0f, false, layerMask);
    return RaycastQuery::Run(impl_->world, origin, direction, hit, maxDistance, layerMask);
}

/*
 * Turns Bullet's contact manifolds into begin-touch callbacks in two stages. `Collect` reads the
 * points after a step, groups them by collider pair and queues an event for each pair absent from
 * `touching_`, which is then replaced by this step's set. `Dispatch` later empties the queue and
 * has `Tell` inform both objects, first a's and then b's. Keeping the stages apart means no
 * handler runs while the manifolds are being read.
 */
#include "platform/physics/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/Rigidbody.h"

namespace {

Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Checks the collider and its object, since either may be marked for destruction while the pointer
// still resolves.
bool CanHear(const Collider* collider) {
    return collider && !collider->isMarkedForDestroy() && collider->isActiveAndEnabled() &&
           !collider->gameObject().isMarkedForDestroy();
}

}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
    scratch_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const auto* p0 = static_cast<const PhysicsProxy*>(m->getBody0()->getUserPointer());
        const auto* p1 = static_cast<const PhysicsProxy*>(m->getBody1()->getUserPointer());
        if (!p0 || !p1) continue;
        // Triggers need surfaces that meet or overlap, while solids get a margin: a gap of 0.005
        // counts between two solids but not if either is a trigger.
        const float limit = (p0->trigger || p1->trigger) ? 0.0f : kSolidContactDistance;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > limit) continue;
            Collider* a = p0->ColliderAt(pt.m_index0);
            Collider* b = p1->ColliderAt(pt.m_index1);
            if (!a || !b || a == b) continue;
            PointRecord r;
            // The smaller id goes first, so 7 against 3 and 3 against 7 both give the key (3, 7).
            r.key = a->physicsId() < b->physicsId() ? PairKey{a->physicsId(), b->physicsId()}
                                                    : PairKey{b->physicsId(), a->physicsId()};
            r.a = a;
            r.b = b;
            r.velocityA = p0->velocity;
            r.velocityB = p1->velocity;
            // Bullet's normal points from body 1 towards body 0, that is from b towards a.
            r.point.normal = ToVec3(pt.m_normalWorldOnB);
            // Halfway between the two surface points, so both sides are given the same position.
            r.point.point = (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB())) * 0.5f;
            r.point.separation = pt.getDistance();
            scratch_.push_back(r);
        }
    }
    // Group the points by pair (each pair's points in the order Bullet gave them); ids grow
    // with creation, so the order is reproducible. The records stay where they are: only
    // their places are sorted.
    order_.resize(scratch_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
    // `std::sort` is not stable, so the index breaks ties. Keys (2,5), (1,3), (2,5) give the order
    // 1, 0, 2.
    std::sort(order_.begin(), order_.end(), [this](uint32_t x, uint32_t y) {
        return scratch_[x].key < scratch_[y].key || (scratch_[x].key == scratch_[y].key && x < y);
    });
    current_.clear();
    for (size_t i = 0; i < order_.size();) {
        const PointRecord& first = scratch_[order_[i]];
        size_t end = i;
        while (end < order_.size() && scratch_[order_[end]].key == first.key) ++end;
        current_.push_back(first.key);
        // `touching_` still holds the previous step's pairs here, and the binary search relies on
        // them being sorted.
        if (!std::binary_search(touching_.begin(), touching_.end(), first.key)) {
            Event e;
            e.a = Ref<Collider>(first.a);
            e.b = Ref<Collider>(first.b);
            e.trigger = first.a->isTrigger() || first.b->isTrigger();
            e.velocityA = first.velocityA;
            e.velocityB = first.velocityB;
            for (size_t k = i; k < end; ++k) {
                const PointRecord& r = scratch_[order_[k]];
                ContactPoint p = r.point;
                if (r.a != first.a) p.normal = -p.normal;  // same pair seen the other way round
                e.points.push_back(p);
            }
            events_.push_back(std::move(e));
        }
        i = end;
    }
    // `current_` was filled in key order, so it can serve as the sorted set next time. A pair
    // without points this step drops out and is reported afresh when it returns.
    touching_.swap(current_);
}

void ContactTracker::Tell(Collider& self, Collider& other, const Event& event, bool selfIsA) {
    // References are gathered up front because a handler may add or remove components while the
    // loop below runs.
    std::vector<Ref<Component>> listeners;
    for (const auto& c : self.gameObject().components()) listeners.emplace_back(c.get());
    Collision collision;
    if (!event.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        // Other minus self: with a moving at 3 along x and b at rest, a hears -3 and b hears +3.
        collision.relativeVelocity =
            selfIsA ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
        collision.contacts = event.points;
        for (ContactPoint& p : collision.contacts) {
            if (!selfIsA) p.normal = -p.normal;
            p.thisCollider = &self;
            p.otherCollider = &other;
        }
    }
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        // An earlier handler may have destroyed or switched off either side.
        if (!CanHear(&self) || !CanHear(&other)) return;
        if (!c || c->isMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
        if (event.trigger) {
            c->OnTriggerEnter(other);
        } else {
            c->OnCollisionEnter(collision);
        }
    }
}

void ContactTracker::Dispatch() {
    // Handlers may start new steps' worth of changes; take the list first.
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!CanHear(a) || !CanHear(b)) continue;
        Tell(*a, *b, e, true);
        // Fetched again because the handlers just called may have destroyed either collider.
        a = e.a.Get();
        b = e.b.Get();
        if (!CanHear(a) || !CanHear(b)) continue;
        Tell(*b, *a, e, false);
    }
}

void ContactTracker::Clear() {
    touching_.clear();
    current_.clear();
    scratch_.clear();
    order_.clear();
    events_.clear();
}

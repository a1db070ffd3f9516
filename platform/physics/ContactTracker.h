#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/physics/Collision.h"

class btDispatcher;
class Collider;

/// Finds the collider pairs that started touching in a physics step and tells the
/// components of both objects. A pair is told once, until it separates.
class ContactTracker {
public:
    /// Surfaces of solid colliders closer than this count as touching (units);
    /// resting contacts hover around zero and must not flicker.
    static constexpr float kSolidContactDistance = 0.01f;

    /// Reads Bullet's contact manifolds after a step and queues begin events.
    void Collect(btDispatcher& dispatcher);
    /// Calls `OnTriggerEnter` / `OnCollisionEnter`. Handlers may destroy or disable
    /// anything: nothing reaches a destroyed or inactive component.
    void Dispatch();
    /// Forgets every pair (the world is going away).
    void Clear();

    size_t touchingPairCount() const { return touching_.size(); }

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct PointRecord {
        PairKey key;
        Collider* a;
        Collider* b;
        Vec3 velocityA;
        Vec3 velocityB;
        ContactPoint point;  // as seen from a
    };
    struct Event {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        Vec3 velocityA{0.0f};
        Vec3 velocityB{0.0f};
        std::vector<ContactPoint> points;  // as seen from a, collider pointers filled at dispatch
    };

    static void Tell(Collider& self, Collider& other, const Event& event, bool selfIsA);

    std::vector<PairKey> touching_;  // sorted
    std::vector<PointRecord> scratch_;
    /// Places in `scratch_`, grouped by pair.
    std::vector<uint32_t> order_;
    std::vector<PairKey> current_;
    std::vector<Event> events_;
};

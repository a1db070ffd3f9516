#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class Collider;
struct PhysicsProxy;

/// Which colliders may touch (internal to the physics module): a symmetric 32 x 32
/// matrix of layers that collide, and pairs of colliders told to ignore each
/// other. Triggers obey it too. Raycasts do not: they carry their own layer mask.
class CollisionFilter {
public:
    static constexpr int kLayerCount = 32;

    CollisionFilter();

    /// Out-of-range layers are refused (false).
    bool SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    /// Every layer collides with every layer again.
    void ResetLayers();

    void SetIgnored(uint64_t colliderA, uint64_t colliderB, bool ignore);
    bool Ignored(uint64_t colliderA, uint64_t colliderB) const;
    /// A collider is gone: its ignored pairs go with it.
    void Forget(uint64_t collider);

    /// Whether anything of `a` may touch anything of `b` (layers of their objects as
    /// built, and their colliders' ignored pairs).
    bool Allows(const PhysicsProxy& a, const PhysicsProxy& b) const;

private:
    using Pair = std::pair<uint64_t, uint64_t>;
    static Pair Key(uint64_t a, uint64_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }

    std::array<uint32_t, kLayerCount> masks_{};
    std::vector<Pair> ignored_;  // sorted
};

#include "platform/physics/CollisionFilter.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxy.h"

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < CollisionFilter::kLayerCount; }
}  // namespace

CollisionFilter::CollisionFilter() { ResetLayers(); }

void CollisionFilter::ResetLayers() { masks_.fill(~0u); }

bool CollisionFilter::SetLayersCollide(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    if (collide) {
        masks_[static_cast<size_t>(a)] |= bitB;
        masks_[static_cast<size_t>(b)] |= bitA;
    } else {
        masks_[static_cast<size_t>(a)] &= ~bitB;
        masks_[static_cast<size_t>(b)] &= ~bitA;
    }
    return true;
}

bool CollisionFilter::LayersCollide(int a, int b) const {
    // Objects on a layer outside the matrix meet everything, as on layer 0 of a fresh matrix.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (masks_[static_cast<size_t>(a)] & (1u << b)) != 0;
}

void CollisionFilter::SetIgnored(uint64_t a, uint64_t b, bool ignore) {
    if (a == b) return;
    const Pair key = Key(a, b);
    auto it = std::lower_bound(ignored_.begin(), ignored_.end(), key);
    const bool present = it != ignored_.end() && *it == key;
    if (ignore && !present) ignored_.insert(it, key);
    if (!ignore && present) ignored_.erase(it);
}

bool CollisionFilter::Ignored(uint64_t a, uint64_t b) const {
    if (ignored_.empty()) return false;
    return std::binary_search(ignored_.begin(), ignored_.end(), Key(a, b));
}

void CollisionFilter::Forget(uint64_t collider) {
    std::erase_if(ignored_, [collider](const Pair& p) { return p.first == collider || p.second == collider; });
}

bool CollisionFilter::Allows(const PhysicsProxy& a, const PhysicsProxy& b) const {
    if (!LayersCollide(a.layer, b.layer)) return false;
    if (ignored_.empty() || a.colliders.empty() || b.colliders.empty()) return true;
    // A body of several shapes still meets whatever one of its shapes is not told to ignore;
    // the shapes themselves are sorted out pair by pair when the body is tested in detail.
    for (const Collider* ca : a.colliders) {
        for (const Collider* cb : b.colliders) {
            if (!Ignored(ca->physicsId(), cb->physicsId())) return true;
        }
    }
    return false;
}

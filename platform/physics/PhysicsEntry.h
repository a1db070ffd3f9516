#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/physics/PhysicsProxy.h"

class GameObject;
class Transform;

/// Everything Bullet knows about one game object (internal to the physics module).
struct PhysicsEntry {
    const GameObject* key = nullptr;
    Ref<GameObject> ref;
    std::vector<std::unique_ptr<PhysicsProxy>> proxies;
    bool dirty = true;
    /// Its transform has moved at least once: its colliders are carried, not static.
    bool moved = false;
    /// The object's layer when its proxies were built.
    int layer = 0;
    /// The transform its proxies were placed from; watched by the world unless the
    /// entry is made of triggers only.
    const Transform* transform = nullptr;
    uint64_t poseVersion = 0;
    Vec3 scale{1.0f};
    Vec3 lastPosition{0.0f};
    /// Waiting in the world's list of what moved since it was last visited.
    bool queued = false;
    /// Made of triggers only: rays never meet it, so only the steps need to see it move.
    bool triggersOnly = false;
    /// Something of it moves (a body, or a collider carried by its transform): every
    /// step visits it. The rest is visited only when it moves or changes.
    bool active = false;
    /// A collider of it said a field changed since the last step.
    bool fieldsChanged = false;
    /// Lone balls at the object's origin that never moved (a coin): turning them moves nothing.
    bool ball = false;
    /// What placed the object when its proxies were built: its parent (and that one's
    /// pose version), its local position and scale.
    const Transform* parent = nullptr;
    uint64_t parentPoseVersion = 0;
    Vec3 localPosition{0.0f};
    Vec3 localScale{1.0f};

    /// Its object moved, changed layer or transform, or is on its way out.
    bool Stale() const;
    /// A collider changed its shape, centre or trigger flag since the proxies were built.
    bool ShapesOutdated() const;
    /// Its body turned kinematic or back.
    bool BodyKindChanged() const;
    /// Every proxy is a lone ball at the object's origin, already at `position`.
    bool TurnsInPlace(const Vec3& position) const;
    /// Remembers what places `t` now (see `SameStand`).
    void RecordStand(const Transform& t);
    /// `t` stands where it stood when recorded, whatever it turned since: the same
    /// parent in the same pose, the same local position and scale.
    bool SameStand(const Transform& t) const;
    /// A ray on `rayMask` can hit nothing of it (a trigger, or on another layer).
    bool OutOfReach(int rayMask) const;
};

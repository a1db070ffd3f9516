#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"

class GameObject;
class Transform;

/// Told each time the world pose of a transform it watches may have changed, so that
/// a system mirroring transforms (physics) visits only what moved.
class TransformWatcher {
public:
    virtual void PoseChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

/// Position, rotation and scale of a game object relative to its parent, and the
/// ordered list of its children. World values are computed from the parent chain
/// and cached until something above changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    virtual ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local pose.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& ancestor) const;
    /// The first direct child with this name, or nullptr.
    Transform* Find(const std::string& childName) const;
    Transform* root();

    // Local pose
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    /// Euler angles in [0, 360). Angles that were set read back exactly as set (wrapped
    /// into [0, 360)) for as long as the rotation stays as they made it.
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    // World pose
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    /// World Euler angles in [0, 360), read back exactly as set like the local ones.
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::Forward(); }
    Vec3 up() const { return rotation() * math::Up(); }
    Vec3 right() const { return rotation() * math::Right(); }
    /// Turns the object by the smallest rotation that points its up axis along
    /// `direction` (world space), keeping its heading about that axis; a zero
    /// direction changes nothing.
    void SetUp(const Vec3& direction);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    /// Moves by `delta` in world space.
    void Translate(const Vec3& delta) { SetPosition(position() + delta); }
    /// Rotates by Euler angles in the object's own space.
    void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * math::Euler(degrees)); }
    /// Turns the forward axis towards a world point.
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::Up());

    /// Grows each time the world pose of this transform may have changed; systems
    /// that mirror transforms (physics, rendering) compare it with what they saw.
    uint64_t poseVersion() const { return poseVersion_; }
    /// One watcher per transform (or none); it must clear itself before it goes.
    void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
    TransformWatcher* watcher() const { return watcher_; }
    /// A watched transform (a static renderer's) also counts its pose changes in one
    /// counter shared by all, so the renderer learns that a static prop moved without
    /// asking every one of them each frame.
    void SetWatched(bool watched) { watched_ = watched; }
    static uint64_t watchedPoseChanges();

protected:
    /// Hook for subclasses (the UI rectangle) when the parent changes.
    virtual void OnParentChanged() {}

private:
    void MarkWorldDirty();
    void UpdateWorldCache() const;
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};

    /// The Euler angles last set and the rotation they made, so they read back exactly.
    struct EulerHint {
        Vec3 degrees{0.0f};
        Quat made{1.0f, 0.0f, 0.0f, 0.0f};
        bool set = false;
    };
    EulerHint localEuler_;
    EulerHint worldEuler_;

    mutable bool worldDirty_ = true;
    mutable Mat4 worldMatrix_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t poseVersion_ = 1;
    TransformWatcher* watcher_ = nullptr;
    bool watched_ = false;
};

/*
 * Stores a position, rotation and scale relative to the parent and derives world values on demand.
 * Local setters end in MarkWorldDirty, which flags the transform and its descendants; the next
 * world read recomputes the cache through UpdateWorldCache, bringing the ancestors up to date
 * first. World setters convert into the parent's space and then use the local setters. Euler
 * angles are remembered beside the quaternion they produced.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <string>

#include "platform/scene/GameObject.h"

Transform::~Transform() {
    // The scene destroys children before their parent; here we only unhook.
    DetachFromParent();
    for (Transform* child : children_) child->parent_ = nullptr;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // would make a cycle
    // Read before the links change, since these values depend on the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            const Vec3 ps = parent_->lossyScale();
            // Divides axis by axis: a world scale of 6 under a parent scale of 2 gives 3. An axis
            // on which the parent's scale is zero gets 0 rather than a division by zero.
            localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                               ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkWorldDirty();
    gameObject().OnParentChanged(wasRoot);
    OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject().RootIndex();
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject().SetRootIndex(index);
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts places among the other siblings, as this transform has just been taken out.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// Relies on the clamping of large indices to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Looks at direct children only and returns the first match.
Transform* Transform::Find(const std::string& childName) const {
    for (Transform* child : children_) {
        if (child->gameObject().name == childName) return child;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkWorldDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkWorldDirty();
}

namespace {
// Shared by all transforms: comparing two readings tells whether any watched one was marked as
// changed in between.
uint64_t gWatchedPoseChanges = 0;
}

uint64_t Transform::watchedPoseChanges() { return gWatchedPoseChanges; }

void Transform::MarkWorldDirty() {
    ++poseVersion_;
    if (watcher_) watcher_->PoseChanged(*this);
    if (watched_) ++gWatchedPoseChanges;
    // Only a childless transform can stop here. One that is already dirty still passes the call
    // on, so that each descendant raises its poseVersion_ and notifies its watcher on every
    // change.
    if (worldDirty_ && children_.empty()) return;
    worldDirty_ = true;
    for (Transform* child : children_) child->MarkWorldDirty();
}

void Transform::UpdateWorldCache() const {
    if (!worldDirty_) return;
    const Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        worldMatrix_ = parent_->localToWorldMatrix() * local;
        // Kept apart from the matrix, which has scale mixed in. Normalizing stops rounding errors
        // from building up along a deep hierarchy.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    UpdateWorldCache();
    return worldMatrix_;
}

Vec3 Transform::position() const {
    UpdateWorldCache();
    // The fourth column of the matrix holds the translation.
    return Vec3(worldMatrix_[3]);
}

Quat Transform::rotation() const {
    UpdateWorldCache();
    return worldRotation_;
}

// A plain product along the chain that ignores rotation: local scale 3 under a parent scale of 2
// gives 6.
Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    // The parent's rotation is taken off on the left, because the world rotation is parent times
    // local.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

namespace {
Vec3 Wrapped(const Vec3& degrees) {
    return {math::WrapDegrees(degrees.x), math::WrapDegrees(degrees.y), math::WrapDegrees(degrees.z)};
}
}  // namespace

Vec3 Transform::localEulerAngles() const {
    // Many angle triples describe one rotation, so the angles that were set are returned while the
    // rotation is still exactly the one they made. A change by any other route fails the
    // comparison and the angles are derived anew.
    if (localEuler_.set && localEuler_.made == localRotation_) return localEuler_.degrees;
    return math::ToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(math::Euler(degrees));
    // Comes after SetLocalRotation, so the normalized quaternion is stored and later comparisons
    // match.
    localEuler_ = {Wrapped(degrees), localRotation_, true};
}

Vec3 Transform::eulerAngles() const {
    const Quat world = rotation();
    if (worldEuler_.set && worldEuler_.made == world) return worldEuler_.degrees;
    return math::ToEuler(world);
}

void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(math::Euler(degrees));
    // Stores the rotation as read back through the parent, rounding included. If the parent turns
    // later, the comparison fails and the remembered angles are no longer used.
    worldEuler_ = {Wrapped(degrees), rotation(), true};
}

void Transform::SetUp(const Vec3& direction) {
    // The limit is on the squared length, so vectors shorter than about 1e-6 are ignored as having
    // no usable direction.
    if (!math::IsFinite(direction) || glm::dot(direction, direction) < 1e-12f) return;
    // Adds the turn from the current up to the new one on top of the present rotation instead of
    // building a fresh orientation.
    SetRotation(glm::normalize(math::FromToRotation(up(), direction) * rotation()));
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - position();
    // A target practically at this position gives no direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

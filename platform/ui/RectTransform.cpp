/*
 * Computes a widget's rectangle from its anchors, pivot, size delta and parent rectangle. Only the
 * local position is stored; the anchored position is derived from it on request. The setters
 * therefore go through KeepLayout, which notes the anchored positions of the subtree, makes the
 * change and puts them back. Rectangles are not cached: rect() asks its parent again on each call,
 * up the chain.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/ui/Canvas.h"

namespace {

// One bad component rejects the whole vector, so x and y are never mixed from old and new values.
Vec2 SafeVec(Vec2 v, Vec2 fallback, const char* what) {
    if (math::IsFinite(v)) return v;
    Log::Warning(std::string("RectTransform: ") + what + " is not a number; keeping the previous value");
    return fallback;
}

void CollectRects(RectTransform& rect, std::vector<std::pair<RectTransform*, Vec2>>& out) {
    out.emplace_back(&rect, rect.anchoredPosition());
    for (Transform* child : rect.children()) {
        // Stops at a plain Transform: rectangles under one see an empty parent rectangle, so a
        // change up here does not shift their reference point.
        if (auto* r = dynamic_cast<RectTransform*>(child)) CollectRects(*r, out);
    }
}
}  // namespace

RectTransform& RectTransform::On(GameObject& object) {
    if (auto* rect = object.transformAs<RectTransform>()) return *rect;
    // Ownership passes to the object, so the new transform is read back from it.
    object.ReplaceTransform(std::make_unique<RectTransform>(object));
    return *object.transformAs<RectTransform>();
}

template <class Change>
void RectTransform::KeepLayout(Change change) {
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    // Must run before the change, as anchored positions are computed from the current anchors.
    // With a centred parent 200 wide and x at 10, moving both anchors from 0.5 to 0 moves the
    // reference from 0 to -100 and the local x from 10 to -90.
    CollectRects(*this, kept);
    change();
    // Parents come before their children, so each one sees its parent's new rectangle.
    for (auto& [rect, anchored] : kept) rect->SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(Vec2 value) {
    value = SafeVec(value, anchorMin_, "anchor min");
    KeepLayout([&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vec2 value) {
    value = SafeVec(value, anchorMax_, "anchor max");
    KeepLayout([&] { anchorMax_ = value; });
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    min = SafeVec(min, anchorMin_, "anchor min");
    max = SafeVec(max, anchorMax_, "anchor max");
    KeepLayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vec2 value) {
    value = SafeVec(value, pivot_, "pivot");
    KeepLayout([&] { pivot_ = value; });
}

void RectTransform::SetSizeDelta(Vec2 value) {
    value = SafeVec(value, sizeDelta_, "size");
    KeepLayout([&] { sizeDelta_ = value; });
}

void RectTransform::SetSize(Vec2 size) {
    const Vec2 parentSize = parentRect().size();
    // Takes off what the anchors already span: a width of 150 in a parent 200 wide with anchors 0
    // and 1 gives a delta of -50. With such anchors the width still follows later changes of the
    // parent.
    SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

void RectTransform::Stretch() {
    KeepLayout([&] {
        anchorMin_ = Vec2(0.0f);
        anchorMax_ = Vec2(1.0f);
        sizeDelta_ = Vec2(0.0f);
    });
    // KeepLayout has just restored the old anchored position, so the offset is cleared afterwards.
    SetAnchoredPosition(Vec2(0.0f));
}

UIRect RectTransform::parentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

Vec2 RectTransform::AnchorReference() const {
    const UIRect parent = parentRect();
    // The pivot picks the point between the anchors: anchors 0.2 and 0.6 with pivot 0.5 give 0.4
    // of the parent.
    const Vec2 anchorPoint = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.PointAt(anchorPoint);
}

Vec2 RectTransform::anchoredPosition() const { return Vec2(localPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vec2 value) {
    value = SafeVec(value, anchoredPosition(), "anchored position");
    const Vec2 p = AnchorReference() + value;
    // Depth is kept; anchoring works in x and y.
    SetLocalPosition({p.x, p.y, localPosition().z});
}

UIRect RectTransform::rect() const {
    const Vec2 size = parentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    // Puts the pivot at the origin: width 150 with pivot 0.5 runs from -75 to 75.
    const Vec2 min = -pivot_ * size;
    return {min, min + size};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const UIRect r = rect();
    return {TransformPoint({r.min.x, r.min.y, 0.0f}), TransformPoint({r.min.x, r.max.y, 0.0f}),
            TransformPoint({r.max.x, r.max.y, 0.0f}), TransformPoint({r.max.x, r.min.y, 0.0f})};
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

UIRect RectTransform::RectInCanvas() const {
    const Canvas* c = canvas();
    const Transform* space = c ? &c->transform() : nullptr;
    // Starts inside out, so the first corner sets both ends.
    UIRect bounds{Vec2(INFINITY), Vec2(-INFINITY)};
    for (const Vec3& corner : WorldCorners()) {
        const Vec2 p = space ? Vec2(space->InverseTransformPoint(corner)) : Vec2(corner);
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

bool RectTransform::ContainsScreenPoint(Vec2 windowPoint) const {
    const Vec3 s = lossyScale();
    // A rectangle squashed to nothing (scaled to zero) cannot be hit.
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
    // In its own space the rectangle is axis-aligned however it is turned in the window, so a
    // plain bounds test is enough.
    const Vec3 local = InverseTransformPoint({windowPoint.x, windowPoint.y, 0.0f});
    return rect().Contains(Vec2(local));
}

#pragma once

#include <array>

#include "platform/scene/Transform.h"
#include "platform/ui/UIRect.h"

class Canvas;

/// The transform of a widget: a rectangle placed relative to its parent's
/// rectangle. The anchors (0..1 of the parent's rectangle) fix the reference
/// point or stretched area; the pivot (0..1 of the own rectangle) is the point
/// the anchored position, rotation and scale refer to; the size delta adds to
/// the anchored area (with both anchors equal it is simply the size).
///
/// The local position is kept in step: it is the pivot's place in the parent's
/// space, so world moves, tweens and anchored moves all agree. When a rectangle's
/// size, anchors or pivot change, the anchored positions of it and everything
/// below it are kept.
class RectTransform : public Transform {
public:
    explicit RectTransform(GameObject& owner) : Transform(owner) {}

    /// The object's RectTransform, swapping one in if it has a plain transform.
    static RectTransform& On(GameObject& object);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);
    void SetSizeDelta(Vec2 value);
    /// Sets the size delta so that the rectangle has this size.
    void SetSize(Vec2 size);
    /// Anchors both to the parent's full area, no margins.
    void Stretch();

    /// The pivot's offset from the anchor reference point, in the parent's units.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);

    /// The rectangle in its own local space (the pivot at the origin).
    UIRect rect() const;
    Vec2 size() const { return rect().size(); }

    /// The corners in world space (window pixels under a canvas): bottom-left,
    /// top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    /// The nearest canvas at or above this rectangle, or nullptr.
    Canvas* canvas() const;
    /// Axis-aligned bounds of the rectangle in the space of its canvas (canvas units,
    /// the canvas's centre at the origin). Without a canvas: world bounds.
    UIRect RectInCanvas() const;
    /// The point (window pixels) lies on the rectangle, seen through rotation and scale.
    bool ContainsScreenPoint(Vec2 windowPoint) const;

    /// The parent's rectangle in its local space; empty at the origin when the
    /// parent is no rectangle.
    UIRect parentRect() const;

private:
    Vec2 AnchorReference() const;
    /// Runs `change` while keeping the anchored positions of this rectangle and all below it.
    template <class Change>
    void KeepLayout(Change change);

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
};

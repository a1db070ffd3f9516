/*
 * Works out the point at which to press a widget and asks the UI raycast what lies there.
 */
#include "autoplay/WidgetPoint.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIPointerRouter.h"

Vec2 WidgetPoint::Centre(const Component& widget) { return Centre(widget.gameObject()); }

Vec2 WidgetPoint::Centre(const GameObject& object) {
    const auto* rect = object.transformAs<RectTransform>();
    if (!rect) {
        const Vec3 p = object.transform().position();
        return {p.x, p.y};
    }
    // The mean of the four corners is the middle even when the rectangle is rotated or its pivot
    // is off centre.
    const auto corners = rect->WorldCorners();
    const Vec3 sum = corners[0] + corners[1] + corners[2] + corners[3];
    return {sum.x * 0.25f, sum.y * 0.25f};
}

bool WidgetPoint::Pressable(const Selectable& widget) {
    if (!widget.isActiveAndEnabled() || !widget.IsInteractable()) return false;
    // The handler found must be this very widget, so another one taking the press gives false.
    return UIPointerRouter::RaycastAt(Centre(widget)).handler == &widget;
}

bool WidgetPoint::Free(Vec2 windowPoint) { return UIPointerRouter::RaycastAt(windowPoint).graphic == nullptr; }

/*
 * Supplies what drawable widgets share: a RectTransform made on demand, a draw item filled from
 * it, and a hash of the look. MakeItem combines the widget's own rectangle and colours with the
 * context its canvas passes down.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILookHash.h"

void Graphic::Awake() { RectTransform::On(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::On(gameObject()); }

UIDrawItem Graphic::MakeItem(UIDrawItem::Kind kind, const UIDrawContext& context) const {
    const RectTransform& rect = rectTransform();
    UIDrawItem item;
    item.kind = kind;
    const auto corners = rect.WorldCorners();
    for (size_t i = 0; i < 4; ++i) {
        if (context.projected) {
            // World corners go back to canvas units first, which drops the canvas's own rotation
            // and leaves the label flat on the screen.
            const Vec2 onCanvas = Vec2(context.worldToCanvas * Vec4(corners[i], 1.0f));
            item.corners[i] = context.screenCentre + onCanvas * context.screenPixelsPerUnit;
        } else {
            item.corners[i] = Vec2(corners[i]);
        }
    }
    item.canvasRect = rect.RectInCanvas();
    item.color = color * stateTint;
    item.color.a = std::clamp(item.color.a * context.groupAlpha, 0.0f, 1.0f);
    const Vec3 scale = rect.lossyScale();
    item.pixelsPerUnit = std::max(std::fabs(scale.x), std::fabs(scale.y));
    // lossyScale includes the canvas's world scale, so that is divided out: 0.02 under a 0.01
    // canvas at 50 pixels per unit gives 100.
    if (context.projected) item.pixelsPerUnit *= context.screenPixelsPerUnit / context.worldPerCanvasUnit;
    item.canvasSortOrder = context.sortOrder;
    return item;
}

void Graphic::HashLook(UILookHash& hash) const {
    const RectTransform& rect = rectTransform();
    hash.Add(rect.WorldCorners());
    hash.Add(rect.lossyScale());
    hash.Add(color);
    hash.Add(stateTint);
}

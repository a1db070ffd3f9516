/*
 * Draws many streaks from one widget: a single base item is made, then copied for each visible
 * streak with its own corners, opacity and canvas bounds. Angles and distances are measured from
 * the widget's middle, and the look hash covers the streak data that drawing reads.
 */
#include "race/SpeedStreaks.h"

#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UILookHash.h"

void SpeedStreaks::AppendDraw(UIDrawList& list, const UIDrawContext& context) const {
    const UIDrawItem whole = MakeItem(UIDrawItem::Kind::Image, context);
    // The widget's middle and axes in window pixels: its corners are bottom-left,
    // top-left, top-right, bottom-right.
    const Vec2 middle = (whole.corners[0] + whole.corners[1] + whole.corners[2] + whole.corners[3]) * 0.25f;
    const float perUnit = whole.pixelsPerUnit;
    for (const Streak& s : streaks) {
        if (s.alpha <= 0.0f) continue;
        const float rad = s.angle * 0.017453292f;
        const Vec2 along(std::cos(rad), std::sin(rad));
        const Vec2 across(-along.y, along.x);
        // The stretch moves the centre vertically but leaves the streak's own tilt and size alone.
        const Vec2 centre = middle + Vec2(along.x * s.distance, along.y * s.distance * verticalStretch) * perUnit;
        const Vec2 l = along * (0.5f * length * perUnit);
        const Vec2 w = across * (0.5f * width * perUnit);
        UIDrawItem item = whole;
        // Same corner order as the widget's; at angle 0, `l` points right and `w` up, so the first
        // corner is bottom-left.
        item.corners = {centre - l - w, centre - l + w, centre + l + w, centre + l - w};
        item.color.a = whole.color.a * s.alpha;
        item.pixelsPerUnit = perUnit;
        // Its bounds on the canvas, in canvas units.
        const Vec2 onCanvas = whole.canvasRect.center() + Vec2(along.x, along.y * verticalStretch) * s.distance;
        // Half the size of the upright box around the tilted streak. Length 260 and width 7 at 90
        // degrees give (3.5, 130), so a box 7 wide and 260 high.
        const Vec2 reach = glm::abs(along) * (0.5f * length) + glm::abs(across) * (0.5f * width);
        item.canvasRect = UIRect::FromCenter(onCanvas, reach * 2.0f);
        list.items.push_back(std::move(item));
    }
}

// A new field that changes what `AppendDraw` produces must be added here too, or two different
// looks would hash alike.
void SpeedStreaks::HashLook(UILookHash& hash) const {
    Graphic::HashLook(hash);
    hash.Add(length);
    hash.Add(width);
    hash.Add(verticalStretch);
    for (const Streak& s : streaks) hash.Add(s);
}

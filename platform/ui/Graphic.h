#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/ui/UIDrawList.h"

class RectTransform;
class Canvas;
struct UILookHash;

/// What the canvas passes down while it builds its draw list.
struct UIDrawContext {
    /// Product of the alphas of the canvas groups above the widget.
    float groupAlpha = 1.0f;
    /// Window pixels per canvas unit.
    float canvasScale = 1.0f;
    int sortOrder = 0;
    const Canvas* canvas = nullptr;
    /// Set under a world-space canvas: world points go through `worldToCanvas` to
    /// canvas units, then land at `screenCentre` + units x `screenPixelsPerUnit`.
    bool projected = false;
    Mat4 worldToCanvas{1.0f};
    Vec2 screenCentre{0.0f};
    float screenPixelsPerUnit = 1.0f;
    /// World units per canvas unit (the world-space canvas's own scale).
    float worldPerCanvasUnit = 1.0f;
};

/// A widget that draws under a canvas and can take presses: the base of images and text labels.
class Graphic : public Component {
public:
    /// Colour and alpha of the widget (linear 0..1).
    Color color{1.0f};
    /// Takes presses at its rectangle.
    bool raycastTarget = true;
    /// Multiplied onto `color` when drawn; set by the button or toggle that uses this
    /// widget as its face (pressed or not interactable). Not a designer field.
    Color stateTint{1.0f};

    void Awake() override;
    RectTransform& rectTransform() const;

    /// Appends what this widget draws.
    virtual void AppendDraw(UIDrawList& list, const UIDrawContext& context) const = 0;
    /// Adds everything AppendDraw reads to `hash`: a widget whose hash is unchanged
    /// draws as it did (its canvas keeps its quads). A widget that adds a field that
    /// changes its look adds it here too.
    virtual void HashLook(UILookHash& hash) const;

protected:
    /// An item with the rectangle, colour and scale filled in.
    UIDrawItem MakeItem(UIDrawItem::Kind kind, const UIDrawContext& context) const;
};

#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/ui/UIDrawList.h"

class RectTransform;

/// The root of a UI: a rectangle of the reference resolution's shape (portrait
/// 1080 x 1920 units) scaled to fit the window's safe area. The whole reference
/// rectangle is always visible; the canvas grows along the other axis when the
/// window has another shape. Widgets below it are laid out in canvas units; their
/// world positions are window pixels (origin bottom-left), like the pointer.
///
/// Each frame the first canvas to update routes the pointer for every canvas (see
/// UIPointerRouter) and re-fits itself if the window changed.
class Canvas : public Component {
public:
    /// Canvas units of the reference layout.
    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// Canvases with a higher order draw on top and take presses first.
    int sortOrder = 0;

    void Awake() override;
    /// While active the canvas is drawn in the renderer's 2D pass (see UIRenderer).
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    RectTransform& rectTransform() const;
    /// Fits the canvas to the window's safe area now.
    void Layout();
    /// Window pixels per canvas unit.
    float scaleFactor() const { return scale_; }
    /// Canvas size in canvas units.
    Vec2 size() const;

    /// A window point in canvas units (canvas centre at the origin) and back.
    Vec2 ScreenToCanvas(Vec2 windowPoint) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    /// Appends what this canvas draws, back to front.
    void BuildDrawList(UIDrawList& list) const;
    /// Every active top-level canvas, lowest sort order first (stable in scene order).
    static std::vector<Canvas*> ActiveCanvases();
    /// The draw list of every active canvas, back to front.
    static UIDrawList BuildAllDrawLists();

private:
    float scale_ = 1.0f;
    Vec2 fittedWindow_{0.0f};
    Vec4 fittedSafeArea_{0.0f};
    Vec2 fittedReference_{0.0f};
};

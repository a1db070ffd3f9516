#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/data/EnumNames.h"
#include "platform/ui/UIDrawList.h"

class Graphic;
class RectTransform;
struct UIDrawContext;

/// Where a canvas lives.
enum class CanvasRenderMode {
    /// Fitted to the window, drawn over the 3D picture.
    ScreenSpace,
    /// A label in the 3D world (a placing above a car): see Canvas.
    WorldSpace,
};

GAME_ENUM(CanvasRenderMode, {"ScreenSpace", CanvasRenderMode::ScreenSpace},
          {"WorldSpace", CanvasRenderMode::WorldSpace});

/// Where a world-space canvas lands on the screen this frame.
struct CanvasPlacement {
    /// False when the canvas's point is behind the camera (or there is no camera): nothing is drawn.
    bool visible = false;
    /// Window pixels of the canvas's pivot.
    Vec2 centre{0.0f};
    /// Window pixels per canvas unit at that distance.
    float pixelsPerUnit = 0.0f;
    /// Distance from the camera along its view axis, in units.
    float depth = 0.0f;
};

/// The root of a UI: a rectangle of the reference resolution's shape (portrait
/// 1080 x 1920 units) scaled to fit the window's safe area. The whole reference
/// rectangle is always visible; the canvas grows along the other axis when the
/// window has another shape. Widgets below it are laid out in canvas units; their
/// world positions are window pixels (origin bottom-left), like the pointer.
///
/// Each frame the first canvas to update routes the pointer for every canvas (see
/// UIPointerRouter) and re-fits itself if the window changed.
///
/// A world-space canvas is a label that floats in the 3D world, placed by its
/// transform like any object (under a car, moved above it by game code): its
/// rectangle is laid out in canvas units, its scale gives the world units per canvas
/// unit (0.01 makes a 200-unit-wide label two units wide). It is drawn each frame
/// facing the main camera at the camera's projection of its position, growing and
/// shrinking with the distance, beneath the screen-space canvases; it is not drawn
/// when its position is behind the camera, and it takes no presses.
class Canvas : public Component {
public:
    /// Canvas units of the reference layout (screen space).
    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// Canvases with a higher order draw on top and take presses first.
    int sortOrder = 0;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;

    bool isWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    /// Where this world-space canvas lands through the main camera now.
    CanvasPlacement Placement() const;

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
    /// Every widget this canvas draws, back to front, with the context it draws in
    /// (what BuildDrawList hands each widget's AppendDraw).
    using GraphicVisitor = std::function<void(const Graphic&, const UIDrawContext&)>;
    void ForEachGraphic(const GraphicVisitor& visit) const;
    /// Every active top-level screen-space canvas, lowest sort order first (stable in scene order).
    static std::vector<Canvas*> ActiveCanvases();
    /// The same into `out`, whose memory is used again (a frame allocates nothing).
    static void ActiveCanvases(std::vector<Canvas*>& out);
    /// Every active top-level world-space canvas, farthest first.
    static std::vector<Canvas*> ActiveWorldCanvases();
    /// The same into `out`, sorted through `byDepth`; both keep their memory for the next frame.
    static void ActiveWorldCanvases(std::vector<Canvas*>& out, std::vector<std::pair<float, Canvas*>>& byDepth);
    /// The draw list of every active canvas, back to front.
    static UIDrawList BuildAllDrawLists();

private:
    float scale_ = 1.0f;
    Vec2 fittedWindow_{0.0f};
    Vec4 fittedSafeArea_{0.0f};
    Vec2 fittedReference_{0.0f};
};

#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/Overlay.h"
#include "platform/ui/UIDrawList.h"

class SpriteBatch;
class TextRenderer;

/// Draws the canvases' widgets in the renderer's 2D pass: turns every UIDrawItem
/// into sprite-batch quads and text. The widgets lay out in window pixels (where
/// the pointer is); the batch is sized to the render resolution, so this is the one
/// place that scales from one to the other, and a lowered resolution still draws
/// every widget where it takes presses.
///
/// Active canvases keep it registered with the overlays (Attach / Detach count them).
class UIRenderer : public OverlayDrawer {
public:
    /// The one drawer the canvases share.
    static UIRenderer& Instance();
    /// A canvas became active / inactive; the drawer is registered while any is.
    static void Attach();
    static void Detach();
    static int attachedCount();

    void DrawOverlay(SpriteBatch& batch) override;
    int overlayOrder() const override { return 100; }

    /// Draws a list into a batch; `windowSize` is the size in pixels the list's
    /// positions are in (the batch's target size is what they are scaled to).
    static void Draw(const UIDrawList& list, SpriteBatch& batch, Vec2 windowSize);

    /// The resource path of a widget atlas name: "UI" is "Sprites/UI"; a name that
    /// already starts with "Sprites/" stays as it is.
    static std::string AtlasPath(const std::string& atlas);

    /// The outline of a filled image as triangles in fractions of its rectangle
    /// (0,0 bottom-left .. 1,1 top-right), three points per triangle. Empty at 0.
    static std::vector<Vec2> FillTriangles(FillMethod method, int origin, bool clockwise, float amount);

private:
    UIRenderer() = default;
    int attached_ = 0;
};

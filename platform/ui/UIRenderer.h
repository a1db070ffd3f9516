#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/Overlay.h"
#include "platform/ui/UIDrawList.h"

class SpriteBatch;
class TextRenderer;
class Texture;

/// Draws the canvases' widgets in the renderer's 2D pass: turns every UIDrawItem
/// into sprite-batch quads and text. The widgets lay out in window pixels (where
/// the pointer is); the batch is sized to the render resolution, so this is the one
/// place that scales from one to the other, and a lowered resolution still draws
/// every widget where it takes presses.
///
/// Active canvases keep it registered with the overlays (Attach / Detach count them).
///
/// Each widget's quads are kept from frame to frame: a widget is laid out again (its
/// draw items built, its text set, its quads made) only when it is dirty, that is when
/// the hash of its look (Graphic::HashLook), of its canvas's context (group alpha,
/// scale, a world-space canvas's placement), of the window or of the target size changed.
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
    /// The same; the textures the quads draw from are added to `used` (kept quads keep them alive).
    static void Draw(const UIDrawList& list, SpriteBatch& batch, Vec2 windowSize,
                     std::vector<std::shared_ptr<Texture>>* used);

    /// Widgets laid out again in the last DrawOverlay (the others reused their quads).
    int rebuiltWidgets() const { return rebuilt_; }

    /// The resource path of a widget atlas name: "UI" is "Sprites/UI"; a name that
    /// already starts with "Sprites/" stays as it is.
    static std::string AtlasPath(const std::string& atlas);

    /// The outline of a filled image as triangles in fractions of its rectangle
    /// (0,0 bottom-left .. 1,1 top-right), three points per triangle. Empty at 0.
    static std::vector<Vec2> FillTriangles(FillMethod method, int origin, bool clockwise, float amount);

private:
    UIRenderer();
    int attached_ = 0;
    int rebuilt_ = 0;
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

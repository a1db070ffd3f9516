#pragma once

#include <cstddef>
#include <vector>

class SpriteBatch;

/// Something that draws in the 2D pass after the 3D cameras each frame (the UI
/// canvas). Drawers register while they are active; lower `overlayOrder` draws first.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer();
    /// Adds this frame's sprites and text; the batch is sized to the render resolution.
    virtual void DrawOverlay(SpriteBatch& batch) = 0;
    virtual int overlayOrder() const { return 0; }
};

/// The registered overlay drawers.
class Overlays {
public:
    static void Add(OverlayDrawer& drawer);
    static void Remove(OverlayDrawer& drawer);
    /// Fills the batch from every drawer, lowest order first (registration order among equals).
    static void DrawAll(SpriteBatch& batch);
    static size_t count();
};

#pragma once

/// GL state for drawing a texture camera's view straight into the main view, through
/// the stencil buffer, where its surfaces are seen: no target of its own, no switch of
/// framebuffer and no copy back, so the driver renders it together with the main view.
/// The steps, in order, for each view (each with its own mark 1..255):
///   1. `BeginMask`: the surfaces mark their seen pixels (and write their depth);
///   2. `BeginBackdrop`: the view's sky or clear colour fills the marked pixels, with
///      the far depth, so that the view's own depth test starts afresh there;
///   3. `BeginView`: the view's meshes, shadows and effects, on the marked pixels only;
///   4. `BeginRestore`: the surfaces again, putting back their depth (what the main
///      view draws later meets the surface, not the view behind it) and multiplying
///      the view by their colour where they are tinted;
///   5. `End`.
class StencilInset {
public:
    /// Stencil bits of the window's framebuffer; 0 when it has none or the driver will not say.
    static int WindowStencilBits();
    static void BeginMask(int mark);
    /// `x`, `y`, `width`, `height`: the part of the target where the surfaces lie (a scissor).
    static void BeginBackdrop(int mark, int x, int y, int width, int height);
    static void BeginView();
    /// `tint`: multiply what is there by the surfaces' colour; otherwise only their depth is written.
    static void BeginRestore(bool tint);
    static void End();
};

#pragma once

#include <vector>

#include "platform/base/Math.h"

class Material;
class RenderTexture;
class SceneCuller;
struct DrawItem;

/// How much of a texture camera's picture is worth drawing this frame. A portal's
/// surface samples its view at screen coordinates, so only the pixels the surface
/// covers are ever seen: the pass is cut to that rectangle and left out while it is a
/// few pixels. Drawn into its texture (where it cannot be drawn in place), it is drawn
/// at half resolution while the surface is small.
struct TextureViewPlan {
    /// False: the surfaces are too small on screen to be worth a pass.
    bool draw = true;
    /// Every surface that shows the view is opaque and samples it at its own place on
    /// screen: the view can be drawn in place, straight into the main view where they are.
    bool inPlace = false;
    /// Share of the target's width and height the pass draws into (1 or 0.5); the
    /// surfaces scale their screen coordinates by it.
    float scale = 1.0f;
    /// The part of the camera's view that is drawn, in its clip space (x0, y0, x1, y1; -1..1).
    Vec4 clip{-1.0f, -1.0f, 1.0f, 1.0f};
    /// The same part in pixels of the target (origin bottom-left), after `scale`.
    int x = 0, y = 0, width = 0, height = 0;

    /// Surfaces smaller than this on both sides, in pixels of the main view, skip their pass.
    static constexpr float kTinyPixels = 6.0f;
    /// Surfaces narrower and lower than this share of the main view are drawn at half resolution.
    static constexpr float kSmallShare = 0.4f;

    /// The plan for `target` from what the main camera draws (`mainItems`, seen through
    /// `mainViewProjection` on a `mainWidth` x `mainHeight` picture). Whole pictures are
    /// drawn when a surface samples the target by its own texture coordinates, when a
    /// surface reaches behind the main camera, or when `whole` asks for it. With a
    /// `surface` material only the surfaces of that material count.
    /// Whether a `material` is one of the surfaces that show `target` (with `surface`: that one only).
    static bool Shows(const Material* material, const RenderTexture& target, const Material* surface);
    static TextureViewPlan Make(const RenderTexture& target, const std::vector<DrawItem>& mainItems,
                                const Mat4& mainViewProjection, int mainWidth, int mainHeight, SceneCuller& culler,
                                bool whole, const Material* surface = nullptr);
    /// The matrix that stretches the drawn part of the view over the whole clip space
    /// (culling against it leaves out what lies outside the part).
    Mat4 ClipToPart() const;
};

/*
 * Works out, for one camera texture, which rectangle of it the main view can show and how finely
 * to draw it. Make first decides whether the view can be drawn in place, then projects the bounds
 * of the surfaces that Shows accepts and turns their common screen rectangle into clip-space and
 * target-pixel ranges. Its early returns give a plan for the whole picture, apart from the one
 * that skips the pass. ClipToPart works from the finished clip range.
 */
#include "platform/render/TextureViewPlan.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCuller.h"
#include "platform/render/Texture.h"

namespace {

/// A pixel of slack around the surfaces: filtering reads one texel beyond their edge.
constexpr float kMarginPixels = 2.0f;

}  // namespace

bool TextureViewPlan::Shows(const Material* m, const RenderTexture& target, const Material* surface) {
    return m && m->mainTexture.get() == &target && (!surface || m == surface);
}

TextureViewPlan TextureViewPlan::Make(const RenderTexture& target, const std::vector<DrawItem>& mainItems,
                                      const Mat4& mainViewProjection, int mainWidth, int mainHeight,
                                      SceneCuller& culler, bool whole, const Material* surface) {
    TextureViewPlan plan;
    plan.width = target.width();
    plan.height = target.height();
    if (whole || mainWidth <= 0 || mainHeight <= 0) return plan;
    // One surface that is transparent or uses its own texture coordinates rules out drawing in
    // place, so the loop stops there; with no matching surface the answer stays false.
    bool inPlace = false;
    for (const DrawItem& item : mainItems) {
        const Material* m = item.renderer->material.get();
        if (!Shows(m, target, surface)) continue;
        inPlace = m->screenSpaceTexture && m->mode != ShadingMode::Transparent;
        if (!inPlace) break;
    }
    plan.inPlace = inPlace;
    // Starts inside out so that corners can only widen it. A surface wholly to the right leaves
    // lo.x at 1, which gives a visible width of zero below.
    Vec2 lo(1.0f), hi(-1.0f);
    bool any = false;
    for (const DrawItem& item : mainItems) {
        const Material* m = item.renderer->material.get();
        if (!Shows(m, target, surface)) continue;
        if (!m->screenSpaceTexture) return plan;
        const SceneCuller::Bounds& b = culler.LocalBounds(item.renderer->mesh);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local((corner & 1) ? b.hi.x : b.lo.x, (corner & 2) ? b.hi.y : b.lo.y,
                             (corner & 4) ? b.hi.z : b.lo.z);
            const Vec4 clip = mainViewProjection * (item.model * Vec4(local, 1.0f));
            // A corner at or behind the eye projects nowhere sensible: draw the whole view.
            if (clip.w <= 1e-3f) return plan;
            const Vec2 ndc = Vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
            any = true;
        }
    }
    if (!any) return plan;
    // To pixels of the main view, with the margin, inside the picture.
    const Vec2 size(static_cast<float>(mainWidth), static_cast<float>(mainHeight));
    const Vec2 seen = (glm::min(hi, Vec2(1.0f)) - glm::max(lo, Vec2(-1.0f))) * 0.5f * size;
    // Measured before the margin is added, and both sides must be under the limit: a sliver of 3 x
    // 40 pixels still gets its pass.
    if (seen.x < kTinyPixels && seen.y < kTinyPixels) {
        plan.draw = false;
        return plan;
    }
    // With a 1024 x 512 main view and ndc from 0 to 0.25 on both axes, p0 is (510, 254) and p1
    // (642, 322). The extent of 132 x 68 is under 0.4 of each side, so scale is 0.5; on a target
    // of equal size the part becomes x 255, y 127, 66 x 34 pixels.
    Vec2 p0 = glm::clamp((lo * 0.5f + 0.5f) * size - kMarginPixels, Vec2(0.0f), size);
    Vec2 p1 = glm::clamp((hi * 0.5f + 0.5f) * size + kMarginPixels, Vec2(0.0f), size);
    p0 = glm::floor(p0);
    p1 = glm::ceil(p1);
    const Vec2 extent = p1 - p0;
    if (extent.x < kSmallShare * size.x && extent.y < kSmallShare * size.y) plan.scale = 0.5f;
    plan.clip = Vec4(p0 / size * 2.0f - 1.0f, p1 / size * 2.0f - 1.0f);
    // The same rectangle on the target, which may differ from the main view in size.
    const Vec2 targetSize = Vec2(static_cast<float>(target.width()), static_cast<float>(target.height())) * plan.scale;
    const Vec2 t0 = glm::floor(p0 / size * targetSize);
    const Vec2 t1 = glm::min(glm::ceil(p1 / size * targetSize), targetSize);
    plan.x = static_cast<int>(t0.x);
    plan.y = static_cast<int>(t0.y);
    plan.width = std::max(1, static_cast<int>(t1.x - t0.x));
    plan.height = std::max(1, static_cast<int>(t1.y - t0.y));
    return plan;
}

// Scales and shifts x and y only. For a clip x range of 0 to 1, sx is 2 and the shift -1, so 0
// lands on -1 and 1 on 1; the lower bound on the extent avoids dividing by zero.
Mat4 TextureViewPlan::ClipToPart() const {
    const float sx = 2.0f / std::max(clip.z - clip.x, 1e-6f);
    const float sy = 2.0f / std::max(clip.w - clip.y, 1e-6f);
    Mat4 m(1.0f);
    m[0][0] = sx;
    m[1][1] = sy;
    m[3][0] = -(clip.x + clip.z) * 0.5f * sx;
    m[3][1] = -(clip.y + clip.w) * 0.5f * sy;
    return m;
}

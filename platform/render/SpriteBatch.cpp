/*
 * Turns rectangles, sprites and loose triangles into one vertex list, one index list and a list of
 * draw calls, with no GL work. The draw methods work out corners and uvs, then hand them to
 * `AddQuad` or `DrawTriangles`, which get a call from `CallFor` and append to the lists. A call
 * covers one unbroken range of indices, so the order of drawing is the order of adding. `Begin`
 * empties the lists; without it a new frame would pile onto the last one.
 */
#include "platform/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace {

// Places the point at z = 0 and drops the result's w, so there is no perspective divide: affine
// transforms come out right, projections do not. Null means the point already is in target pixels.
Vec2 Apply(const Mat4* transform, const Vec2& p) {
    if (!transform) return p;
    const Vec4 out = *transform * Vec4(p, 0.0f, 1.0f);
    return {out.x, out.y};
}

// Sprite uv at a fraction (fx from the left, fy from the bottom) of the sprite.
Vec2 UvAt(const Vec4& uv, float fx, float fy) { return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy}; }

}  // namespace

void SpriteBatch::Begin(int targetWidth, int targetHeight) {
    width_ = targetWidth;
    height_ = targetHeight;
    vertices_.clear();
    indices_.clear();
    calls_.clear();
}

// Looks only at the last call: textures A, B, A give three calls, because joining the third draw
// to the first would put it underneath B. A new call starts at the current end of `indices_`, so
// ask for it before pushing indices, then raise `indexCount` by the number pushed. The reference
// points into `calls_` and lasts only until the next call is added.
SpriteBatch::DrawCall& SpriteBatch::CallFor(const Texture* texture) {
    if (calls_.empty() || calls_.back().texture != texture) {
        calls_.push_back({texture, static_cast<uint32_t>(indices_.size()), 0});
    }
    return calls_.back();
}

void SpriteBatch::AddQuad(const Texture* texture, const Vec2& p0, const Vec2& p1, const Vec2& uv0, const Vec2& uv1,
                          const Color& color, const Mat4* transform) {
    // Tested before `CallFor`, so an invisible quad neither leaves an empty call nor splits a run
    // on one texture.
    if (color.a <= 0.0f) return;
    DrawCall& call = CallFor(texture);
    const auto base = static_cast<uint32_t>(vertices_.size());
    // p0 lower-left, p1 upper-right; uv0 / uv1 belong to those corners.
    vertices_.push_back({Apply(transform, {p0.x, p0.y}), {uv0.x, uv0.y}, color});
    vertices_.push_back({Apply(transform, {p1.x, p0.y}), {uv1.x, uv0.y}, color});
    vertices_.push_back({Apply(transform, {p1.x, p1.y}), {uv1.x, uv1.y}, color});
    vertices_.push_back({Apply(transform, {p0.x, p1.y}), {uv0.x, uv1.y}, color});
    // The corners run counter-clockwise from the lower left, and the two triangles share the
    // diagonal 0-2. With 8 vertices already stored the indices are 8, 9, 10, 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    call.indexCount += 6;
}

// Copies the vertices in one block and replays the calls through `CallFor`, so the first one joins
// this batch's last call when the textures match. Only texture pointers are copied; the textures
// must outlive the drawing of this list.
void SpriteBatch::Append(const SpriteBatch& other) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (const DrawCall& theirs : other.calls_) {
        DrawCall& call = CallFor(theirs.texture);
        // Their indices count from their own first vertex: with 8 vertices here before the copy,
        // their index 3 becomes 11.
        for (uint32_t i = 0; i < theirs.indexCount; ++i) indices_.push_back(base + other.indices_[theirs.firstIndex + i]);
        call.indexCount += theirs.indexCount;
    }
}

// Takes vertices as they are, with no transform and no alpha test; `DrawFilled` does both before
// it calls this.
void SpriteBatch::DrawTriangles(const Texture* texture, const SpriteVertex* vertices, size_t count) {
    // Leftover vertices that make no whole triangle are dropped, 7 becoming 6. A count below 3
    // returns before a call is opened.
    count -= count % 3;
    if (count == 0) return;
    DrawCall& call = CallFor(texture);
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    for (uint32_t i = 0; i < count; ++i) indices_.push_back(base + i);
    call.indexCount += static_cast<uint32_t>(count);
}

void SpriteBatch::DrawRect(const Rect& rect, const Color& color, const Mat4* transform) {
    // The null texture counts as a texture of its own, so neighbouring plain rectangles share a
    // call and a textured draw between them splits it.
    AddQuad(nullptr, rect.min(), rect.max(), {0, 0}, {1, 1}, color, transform);
}

void SpriteBatch::DrawQuad(const Texture* texture, const Rect& rect, const Vec4& uv, const Color& color,
                           const Mat4* transform) {
    AddQuad(texture, rect.min(), rect.max(), {uv.x, uv.y}, {uv.z, uv.w}, color, transform);
}

void SpriteBatch::DrawSprite(const Sprite& sprite, const Rect& rect, const Color& color,
                             const SpriteDrawOptions& options, const Mat4* transform) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    switch (options.mode) {
        case SpriteDrawMode::Sliced:
            // A sprite without borders has nothing to slice and falls through to the single
            // stretched quad below.
            if (sprite.hasBorder()) {
                DrawSliced(sprite, rect, color, options.borderScale, transform);
                return;
            }
            break;
        case SpriteDrawMode::Filled: DrawFilled(sprite, rect, color, options, transform); return;
        case SpriteDrawMode::Simple: break;
    }
    AddQuad(sprite.texture.get(), rect.min(), rect.max(), UvAt(sprite.uv, 0, 0), UvAt(sprite.uv, 1, 1), color,
            transform);
}

// Cuts the rectangle at four x and four y positions and the sprite at the matching fractions, then
// draws up to nine quads, each pairing a cell with its piece of the picture.
void SpriteBatch::DrawSliced(const Sprite& sprite, const Rect& rect, const Color& color, float borderScale,
                             const Mat4* transform) {
    // Borders in target pixels; when the rectangle is smaller than both borders
    // together they shrink in proportion so the corners never overlap.
    float left = sprite.border.x * borderScale, bottom = sprite.border.y * borderScale;
    float right = sprite.border.z * borderScale, top = sprite.border.w * borderScale;
    if (left + right > rect.width) {
        // Borders of 30 and 10 on a width of 20 give k = 0.5, so 15 and 5, and the middle column
        // vanishes. Each axis shrinks on its own.
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + bottom, rect.yMax() - top, rect.yMax()};
    // Keeps the divisions below from dividing by zero for a sprite without a size.
    const float w = std::max(sprite.size.x, 1.0f), h = std::max(sprite.size.y, 1.0f);
    // The cuts in the picture use the unscaled border: 8 on each side of a sprite 32 wide gives
    // 0.25 and 0.75, whatever `borderScale` is.
    const float fx[4] = {0.0f, sprite.border.x / w, 1.0f - sprite.border.z / w, 1.0f};
    const float fy[4] = {0.0f, sprite.border.y / h, 1.0f - sprite.border.w / h, 1.0f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips cells of no width or height, such as the side of a zero border or a middle
            // squeezed out by shrinking.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            AddQuad(sprite.texture.get(), {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, UvAt(sprite.uv, fx[i], fy[j]),
                    UvAt(sprite.uv, fx[i + 1], fy[j + 1]), color, transform);
        }
    }
}

void SpriteBatch::DrawFilled(const Sprite& sprite, const Rect& rect, const Color& color,
                             const SpriteDrawOptions& options, const Mat4* transform) {
    const float amount = std::clamp(options.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const Texture* texture = sprite.texture.get();
    if (options.fillMethod == SpriteFillMethod::Horizontal) {
        // Rectangle and uv are cut at the same fraction, so the picture is uncovered, not
        // squashed: 0.25 of a width of 200 draws 50 pixels with the left quarter of the sprite.
        AddQuad(texture, rect.min(), {rect.x + rect.width * amount, rect.yMax()}, UvAt(sprite.uv, 0, 0),
                UvAt(sprite.uv, amount, 1), color, transform);
        return;
    }
    if (options.fillMethod == SpriteFillMethod::Vertical) {
        AddQuad(texture, rect.min(), {rect.xMax(), rect.y + rect.height * amount}, UvAt(sprite.uv, 0, 0),
                UvAt(sprite.uv, 1, amount), color, transform);
        return;
    }
    // Radial: a fan from the centre, clockwise from straight up, with a stop at each
    // rectangle corner so the fan's outline stays on the rectangle's edge.
    const float sweep = amount * 2.0f * math::kPi;
    std::vector<float> angles;
    const int steps = 48;
    // The steps divide the sweep, not the full circle, so a small fill gets finer slices.
    for (int i = 0; i <= steps; ++i) angles.push_back(sweep * static_cast<float>(i) / steps);
    for (float corner : {0.25f, 0.75f, 1.25f, 1.75f}) {
        // These angles point at the corners of the unit square in which `edgePoint` works, so they
        // fit a rectangle of any proportions. Half a fill sweeps to pi and takes in just 0.25 and
        // 0.75.
        if (corner * math::kPi < sweep) angles.push_back(corner * math::kPi);
    }
    // The corner stops were added at the end; the loop below joins neighbours and needs them in
    // angular order.
    std::sort(angles.begin(), angles.end());
    auto edgePoint = [](float angle) {
        // Fraction of the rectangle (0..1 each way) where the ray from the centre leaves it.
        const Vec2 dir(std::sin(angle), std::cos(angle));
        // Stretches the ray until its longer component is 0.5. Straight up gives (0.5, 1); at pi/4
        // both components are about 0.707, which gives the corner (1, 1). The larger component of
        // a unit vector is never near zero.
        const float t = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
        return Vec2(0.5f) + dir * t;
    };
    std::vector<SpriteVertex> tris;
    auto vertex = [&](const Vec2& f) {
        return SpriteVertex{Apply(transform, {rect.x + f.x * rect.width, rect.y + f.y * rect.height}),
                            UvAt(sprite.uv, f.x, f.y), color};
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        // A step can land on a corner stop: at a full fill step 6 of 48 is pi/4 as well. The
        // sliver between them is left out.
        if (angles[i + 1] - angles[i] < 1e-6f) continue;
        // These triangles wind clockwise, against the counter-clockwise quads of `AddQuad`, so
        // culling by facing would lose one kind or the other.
        tris.push_back(vertex(Vec2(0.5f)));
        tris.push_back(vertex(edgePoint(angles[i])));
        tris.push_back(vertex(edgePoint(angles[i + 1])));
    }
    if (color.a > 0.0f) DrawTriangles(texture, tris.data(), tris.size());
}

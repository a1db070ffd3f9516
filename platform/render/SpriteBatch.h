#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Rect.h"

class Texture;
struct Sprite;

/// How a sprite fills its rectangle.
enum class SpriteDrawMode {
    Simple,  ///< stretched over the rectangle
    Sliced,  ///< nine-slice: corners keep their size, edges and centre stretch
    Filled,  ///< only `fillAmount` of it is drawn (bars, radial timers)
};

enum class SpriteFillMethod {
    Horizontal,  ///< grows from the left
    Vertical,    ///< grows from the bottom
    Radial360,   ///< sweeps clockwise from the top
};

struct SpriteDrawOptions {
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    SpriteFillMethod fillMethod = SpriteFillMethod::Horizontal;
    /// 0..1, for `Filled`.
    float fillAmount = 1.0f;
    /// Target pixels per atlas pixel of the nine-slice borders (the canvas scale).
    float borderScale = 1.0f;
};

/// One vertex of the 2D pass: target pixels from the lower-left, texture uv, colour.
struct SpriteVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

/// The UI's 2D draw list. Widgets add sprites, quads and text (through
/// `TextRenderer`) in back-to-front order; consecutive draws on one texture share a
/// draw call. Pure CPU: the renderer draws the list at the end of the frame, and
/// headless tests can read it.
class SpriteBatch {
public:
    struct DrawCall {
        const Texture* texture = nullptr;  ///< nullptr: plain colour
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    /// Starts a new frame's list for a target of that size in pixels.
    void Begin(int targetWidth, int targetHeight);
    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }

    /// A sprite over `rect`. `transform` (optional) maps the rectangle's coordinates
    /// to target pixels (rotation and scale of a widget); without it they are pixels.
    void DrawSprite(const Sprite& sprite, const Rect& rect, const Color& color, const SpriteDrawOptions& options = {},
                    const Mat4* transform = nullptr);
    /// A plain coloured rectangle.
    void DrawRect(const Rect& rect, const Color& color, const Mat4* transform = nullptr);
    /// A textured quad with explicit uvs: left u, bottom v, right u, top v.
    void DrawQuad(const Texture* texture, const Rect& rect, const Vec4& uv, const Color& color,
                  const Mat4* transform = nullptr);
    /// Any triangle list (three vertices per triangle).
    void DrawTriangles(const Texture* texture, const SpriteVertex* vertices, size_t count);
    /// Everything another batch holds, drawn after what this one holds (a list kept from
    /// an earlier frame). The target sizes are the caller's to match.
    void Append(const SpriteBatch& other);

    const std::vector<SpriteVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCall>& drawCalls() const { return calls_; }
    size_t quadCount() const { return indices_.size() / 6; }
    bool empty() const { return indices_.empty(); }

private:
    void AddQuad(const Texture* texture, const Vec2& p0, const Vec2& p1, const Vec2& uv0, const Vec2& uv1,
                 const Color& color, const Mat4* transform);
    void DrawSliced(const Sprite& sprite, const Rect& rect, const Color& color, float borderScale,
                    const Mat4* transform);
    void DrawFilled(const Sprite& sprite, const Rect& rect, const Color& color, const SpriteDrawOptions& options,
                    const Mat4* transform);
    DrawCall& CallFor(const Texture* texture);

    int width_ = 0;
    int height_ = 0;
    std::vector<SpriteVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCall> calls_;
};

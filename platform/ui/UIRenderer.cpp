#include "platform/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Overlay.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UILookHash.h"
#include "platform/ui/UIScreen.h"

namespace {

constexpr float kTau = 2.0f * math::kPi;

// Local coordinates of an item (canvas units, 0..width x 0..height) to target pixels.
struct ItemFrame {
    Mat4 toTarget{1.0f};
    Vec2 size{0.0f};
    bool valid = false;
};

ItemFrame FrameOf(const UIDrawItem& item, Vec2 windowToTarget) {
    ItemFrame frame;
    const float ppu = item.pixelsPerUnit;
    if (!(ppu > 0.0f) || !std::isfinite(ppu)) return frame;
    const Vec2 bl = item.corners[0] * windowToTarget;
    const Vec2 right = (item.corners[3] - item.corners[0]) * windowToTarget;
    const Vec2 up = (item.corners[1] - item.corners[0]) * windowToTarget;
    // The item's size in canvas units, from its corners in window pixels.
    frame.size = Vec2(glm::length(item.corners[3] - item.corners[0]), glm::length(item.corners[1] - item.corners[0])) / ppu;
    if (!(frame.size.x > 1e-4f && frame.size.y > 1e-4f) || !std::isfinite(frame.size.x) || !std::isfinite(frame.size.y))
        return frame;
    frame.toTarget = Mat4(1.0f);
    frame.toTarget[0] = Vec4(right / frame.size.x, 0.0f, 0.0f);
    frame.toTarget[1] = Vec4(up / frame.size.y, 0.0f, 0.0f);
    frame.toTarget[3] = Vec4(bl, 0.0f, 1.0f);
    frame.valid = true;
    return frame;
}

const Sprite* ResolveSprite(const SpriteRef& ref) {
    if (ref.empty()) return nullptr;
    // FindSprite reports a missing atlas or sprite once; the item then draws as a plain quad.
    return FindSprite(UIRenderer::AtlasPath(ref.atlas), ref.name);
}

const Sprite* SpriteFromSet(const std::string& set, int index) {
    if (!Resources::Keeping()) return nullptr;  // as FindSprite
    auto atlas = set.empty() ? nullptr : Resources::Load<SpriteAtlas>(UIRenderer::AtlasPath(set));
    const Sprite* sprite = atlas ? atlas->At(index) : nullptr;
    if (!sprite) {
        if (Resources::FirstReport("TextSprite|" + set + "#" + std::to_string(index))) {
            Log::Warning(set.empty() ? "text sprite " + std::to_string(index) + " asked for, but the label has no sprite set"
                         : atlas    ? "text sprite " + std::to_string(index) + " is not in the sprite set " + set
                                    : "the sprite set " + set + " is missing");
        }
    }
    return sprite;
}

TextAlign AlignOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft: return TextAlign::UpperLeft;
        case TextAlignment::Top: return TextAlign::UpperCenter;
        case TextAlignment::TopRight: return TextAlign::UpperRight;
        case TextAlignment::Left: return TextAlign::MiddleLeft;
        case TextAlignment::Center: return TextAlign::MiddleCenter;
        case TextAlignment::Right: return TextAlign::MiddleRight;
        case TextAlignment::BottomLeft: return TextAlign::LowerLeft;
        case TextAlignment::Bottom: return TextAlign::LowerCenter;
        case TextAlignment::BottomRight: return TextAlign::LowerRight;
    }
    return TextAlign::MiddleCenter;
}

// The rectangle a sprite keeps its shape in, centred in the item's rectangle.
Rect AspectFit(Vec2 size, const Sprite* sprite) {
    Rect rect{0.0f, 0.0f, size.x, size.y};
    if (!sprite || !(sprite->size.x > 0.0f && sprite->size.y > 0.0f)) return rect;
    const float aspect = sprite->size.x / sprite->size.y;
    if (size.x / size.y > aspect) {
        rect.width = size.y * aspect;
        rect.x = (size.x - rect.width) * 0.5f;
    } else {
        rect.height = size.x / aspect;
        rect.y = (size.y - rect.height) * 0.5f;
    }
    return rect;
}

void DrawImage(const UIDrawItem& item, const ItemFrame& frame, SpriteBatch& batch) {
    const Sprite* sprite = ResolveSprite(item.sprite);
    Rect rect{0.0f, 0.0f, frame.size.x, frame.size.y};
    if (item.preserveAspect && item.imageType != ImageType::Sliced) rect = AspectFit(frame.size, sprite);

    if (item.imageType == ImageType::Filled) {
        const std::vector<Vec2> fractions =
            UIRenderer::FillTriangles(item.fillMethod, item.fillOrigin, item.fillClockwise, item.fillAmount);
        if (fractions.empty() || item.color.a <= 0.0f) return;
        const Vec4 uv = sprite ? sprite->uv : Vec4(0.0f, 0.0f, 1.0f, 1.0f);
        std::vector<SpriteVertex> vertices;
        vertices.reserve(fractions.size());
        for (const Vec2& f : fractions) {
            const Vec4 p = frame.toTarget * Vec4(rect.x + f.x * rect.width, rect.y + f.y * rect.height, 0.0f, 1.0f);
            vertices.push_back({Vec2(p), Vec2(uv.x + (uv.z - uv.x) * f.x, uv.y + (uv.w - uv.y) * f.y), item.color});
        }
        batch.DrawTriangles(sprite ? sprite->texture.get() : nullptr, vertices.data(), vertices.size());
        return;
    }
    if (!sprite) {
        batch.DrawRect(rect, item.color, &frame.toTarget);
        return;
    }
    SpriteDrawOptions options;
    if (item.imageType == ImageType::Sliced) {
        options.mode = SpriteDrawMode::Sliced;
        options.borderScale = 1.0f;  // one atlas pixel of border is one canvas unit
    }
    batch.DrawSprite(*sprite, rect, item.color, options, &frame.toTarget);
}

void DrawText(const UIDrawItem& item, const ItemFrame& frame, SpriteBatch& batch, const TextRenderer& text) {
    std::vector<TextSpan> spans;
    spans.reserve(item.runs.size());
    for (const TextRun& run : item.runs) {
        TextSpan span;
        span.color = run.hasColor ? run.color : item.color;
        if (run.sprite >= 0) {
            span.sprite = SpriteFromSet(item.spriteSet, run.sprite);
            if (!span.sprite) continue;
            // An inline sprite shows its own colours, faded with the label.
            span.color = Color(1.0f, 1.0f, 1.0f, span.color.a);
        } else {
            span.text = run.text;
        }
        spans.push_back(std::move(span));
    }
    if (spans.empty()) return;
    TextStyle style;
    style.size = std::max(item.fontSize, 0.0f);
    style.align = AlignOf(item.alignment);
    style.wrap = item.wordWrap;
    if (style.size <= 0.0f) return;
    text.DrawRuns(batch, spans, {0.0f, 0.0f, frame.size.x, frame.size.y}, style, &frame.toTarget);
}

// Where a ray from `c` (inside or on the unit square) in direction `d` leaves the square.
Vec2 ExitPoint(Vec2 c, Vec2 d) {
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] > 1e-6f) t = std::min(t, (1.0f - c[axis]) / d[axis]);
        if (d[axis] < -1e-6f) t = std::min(t, -c[axis] / d[axis]);
    }
    return c + d * t;
}

// The two triangles of the rectangle from corner `a` to corner `b`.
std::vector<Vec2> Quad(Vec2 a, Vec2 b) { return {a, {b.x, a.y}, b, a, b, {a.x, b.y}}; }

}  // namespace

/// Each widget's quads as last laid out, and the hash of what they were laid out from.
struct UIRenderer::Kept {
    struct Quads {
        uint64_t look = 0;
        uint64_t seenFrame = 0;
        SpriteBatch batch;
        std::vector<std::shared_ptr<Texture>> textures;
    };
    std::unordered_map<const Graphic*, Quads> widgets;
    UIDrawList list;  // one widget's items while it is laid out
    uint64_t frame = 0;
    // The frame's canvases, in lists kept from frame to frame.
    std::vector<Canvas*> canvases;
    std::vector<std::pair<float, Canvas*>> byDepth;
};

namespace {

/// The widget's look in its context, the window, the target and the resources it finds its sprites in.
uint64_t LookOf(const Graphic& graphic, const UIDrawContext& c, Vec2 window, const SpriteBatch& target) {
    UILookHash hash;
    hash.Add(c.groupAlpha);
    hash.Add(c.canvasScale);
    hash.Add(c.sortOrder);
    hash.Add(c.projected);
    if (c.projected) {
        hash.Add(c.worldToCanvas);
        hash.Add(c.screenCentre);
        hash.Add(c.screenPixelsPerUnit);
        hash.Add(c.worldPerCanvasUnit);
    }
    hash.Add(window);
    hash.Add(target.targetWidth());
    hash.Add(target.targetHeight());
    hash.Add(Resources::CacheGeneration());
    graphic.HashLook(hash);
    return hash.value;
}

}  // namespace

UIRenderer::UIRenderer() : kept_(std::make_unique<Kept>()) {}

UIRenderer& UIRenderer::Instance() {
    // Never destroyed: it may be detached by canvases that go during static teardown.
    static UIRenderer* instance = new UIRenderer();
    return *instance;
}

void UIRenderer::Attach() {
    UIRenderer& self = Instance();
    if (self.attached_++ == 0) Overlays::Add(self);
}

void UIRenderer::Detach() {
    UIRenderer& self = Instance();
    if (self.attached_ <= 0) return;
    if (--self.attached_ == 0) Overlays::Remove(self);
}

int UIRenderer::attachedCount() { return Instance().attached_; }

void UIRenderer::DrawOverlay(SpriteBatch& batch) {
    const Vec2 window = UIScreen::windowSize();
    Kept& kept = *kept_;
    ++kept.frame;
    rebuilt_ = 0;
    // The visitor holds one reference, small enough for std::function to keep without the heap.
    struct Pass {
        UIRenderer& self;
        Kept& kept;
        Vec2 window;
        SpriteBatch& batch;
    } pass{*this, kept, window, batch};
    const Canvas::GraphicVisitor drawWidget = [&pass](const Graphic& graphic, const UIDrawContext& context) {
        Kept& kept = pass.kept;
        SpriteBatch& batch = pass.batch;
        const Vec2 window = pass.window;
        Kept::Quads& quads = kept.widgets[&graphic];
        const uint64_t look = LookOf(graphic, context, window, batch);
        if (quads.seenFrame == 0 || quads.look != look) {
            kept.list.items.clear();
            graphic.AppendDraw(kept.list, context);
            quads.batch.Begin(batch.targetWidth(), batch.targetHeight());
            quads.textures.clear();
            Draw(kept.list, quads.batch, window, &quads.textures);
            quads.look = look;
            ++pass.self.rebuilt_;
        }
        quads.seenFrame = kept.frame;
        batch.Append(quads.batch);
    };
    // Labels in the world lie on the 3D picture, under every screen.
    Canvas::ActiveWorldCanvases(kept.canvases, kept.byDepth);
    for (const Canvas* canvas : kept.canvases) canvas->ForEachGraphic(drawWidget);
    Canvas::ActiveCanvases(kept.canvases);
    for (const Canvas* canvas : kept.canvases) canvas->ForEachGraphic(drawWidget);
    // A widget not drawn this frame (hidden, gone) lets go of its quads.
    std::erase_if(kept.widgets, [&kept](const auto& entry) { return entry.second.seenFrame != kept.frame; });
}

void UIRenderer::Draw(const UIDrawList& list, SpriteBatch& batch, Vec2 windowSize) { Draw(list, batch, windowSize, nullptr); }

void UIRenderer::Draw(const UIDrawList& list, SpriteBatch& batch, Vec2 windowSize,
                      std::vector<std::shared_ptr<Texture>>* used) {
    if (list.items.empty()) return;
    if (used) {
        for (const UIDrawItem& item : list.items) {
            const std::string& set = item.kind == UIDrawItem::Kind::Image ? item.sprite.atlas : item.spriteSet;
            if (set.empty()) continue;
            auto atlas = Resources::Load<SpriteAtlas>(AtlasPath(set));
            if (atlas && atlas->texture() &&
                std::find(used->begin(), used->end(), atlas->texture()) == used->end())
                used->push_back(atlas->texture());
        }
    }
    const Vec2 target(static_cast<float>(batch.targetWidth()), static_cast<float>(batch.targetHeight()));
    const Vec2 windowToTarget = (windowSize.x >= 1.0f && windowSize.y >= 1.0f) ? target / windowSize : Vec2(1.0f);
    const TextRenderer text;
    for (const UIDrawItem& item : list.items) {
        if (item.color.a <= 0.0f && item.kind == UIDrawItem::Kind::Image) continue;
        const ItemFrame frame = FrameOf(item, windowToTarget);
        if (!frame.valid) continue;
        if (item.kind == UIDrawItem::Kind::Image) {
            DrawImage(item, frame, batch);
        } else {
            DrawText(item, frame, batch, text);
        }
    }
}

std::string UIRenderer::AtlasPath(const std::string& atlas) {
    if (atlas.rfind("Sprites/", 0) == 0) return atlas;
    return "Sprites/" + atlas;
}

std::vector<Vec2> UIRenderer::FillTriangles(FillMethod method, int origin, bool clockwise, float amount) {
    if (!(amount > 0.0f)) return {};  // also not a number
    amount = std::min(amount, 1.0f);
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Horizontal)
        return origin % 2 == 0 ? Quad({0.0f, 0.0f}, {amount, 1.0f}) : Quad({1.0f - amount, 0.0f}, {1.0f, 1.0f});
    if (method == FillMethod::Vertical)
        return origin % 2 == 0 ? Quad({0.0f, 0.0f}, {1.0f, amount}) : Quad({0.0f, 1.0f - amount}, {1.0f, 1.0f});
    std::vector<Vec2> out;
    // Radial: a fan about a corner (90), an edge's middle (180) or the centre (360).
    Vec2 centre(0.5f);
    float range = kTau;
    float first = 0.0f;  // the lowest angle of the range (radians, counter-clockwise from +x)
    const float quarter = math::kPi * 0.5f;
    if (method == FillMethod::Radial90) {
        // Origins: bottom-left, top-left, top-right, bottom-right.
        const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float lows[4] = {0.0f, -quarter, 2.0f * quarter, quarter};
        centre = corners[origin];
        range = quarter;
        first = lows[origin];
    } else if (method == FillMethod::Radial180) {
        // Origins: bottom, left, top, right edge.
        const Vec2 middles[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float lows[4] = {0.0f, -quarter, 2.0f * quarter, quarter};
        centre = middles[origin];
        range = 2.0f * quarter;
        first = lows[origin];
    }
    float start = clockwise ? first + range : first;
    if (method == FillMethod::Radial360) {
        // Origins: bottom, right, top, left; the sweep starts pointing there.
        const float starts[4] = {-quarter, 0.0f, quarter, 2.0f * quarter};
        start = starts[origin];
    }
    const float sign = clockwise ? -1.0f : 1.0f;
    const float sweep = range * amount;
    // Steps along the sweep, plus a stop at each corner so the outline follows the edges.
    std::vector<float> steps;
    const int count = 8 + static_cast<int>(40.0f * sweep / kTau);
    for (int i = 0; i <= count; ++i) steps.push_back(sweep * static_cast<float>(i) / static_cast<float>(count));
    for (Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        const Vec2 d = corner - centre;
        if (glm::length(d) < 1e-5f) continue;
        float u = std::fmod(sign * (std::atan2(d.y, d.x) - start), kTau);
        if (u < 0.0f) u += kTau;
        if (u > 1e-5f && u < sweep - 1e-5f) steps.push_back(u);
    }
    std::sort(steps.begin(), steps.end());
    auto edge = [&](float u) {
        const float a = start + sign * u;
        return ExitPoint(centre, {std::cos(a), std::sin(a)});
    };
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i + 1] - steps[i] < 1e-6f) continue;
        out.insert(out.end(), {centre, edge(steps[i]), edge(steps[i + 1])});
    }
    return out;
}

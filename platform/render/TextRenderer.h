#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Rect.h"

class Font;
class SpriteBatch;
struct Sprite;

/// A piece of text in one colour, or an inline sprite (then `text` is ignored). Rich
/// text is parsed into runs by the caller.
struct TextSpan {
    std::string text;
    Color color{1.0f};
    const Sprite* sprite = nullptr;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                       LowerCenter, LowerRight };

struct TextStyle {
    /// Font size in target pixels (the height from the lowest descender to the highest ascender).
    float size = 32.0f;
    TextAlign align = TextAlign::UpperLeft;
    /// Multiplies the line height.
    float lineSpacing = 1.0f;
    /// Breaks lines at spaces to stay inside the rectangle's width.
    bool wrap = true;
};

/// Lays out and draws text into a sprite batch: line breaks at '\n', word wrap,
/// alignment in a rectangle, colour runs and inline sprites one line tall.
class TextRenderer {
public:
    /// With no font given it uses `Font::Default()`; without any font nothing is drawn.
    explicit TextRenderer(std::shared_ptr<Font> font = nullptr);

    /// Width and height the runs take at that style, wrapped to `maxWidth` (<= 0: no wrap).
    Vec2 Measure(const std::vector<TextSpan>& runs, const TextStyle& style, float maxWidth = 0.0f) const;
    /// Draws the runs inside `rect` (target pixels, or the coordinates `transform` maps to pixels).
    void DrawRuns(SpriteBatch& batch, const std::vector<TextSpan>& runs, const Rect& rect, const TextStyle& style,
                  const Mat4* transform = nullptr) const;
    /// One colour of plain text.
    void DrawText(SpriteBatch& batch, std::string_view text, const Color& color, const Rect& rect,
                  const TextStyle& style, const Mat4* transform = nullptr) const;

    const std::shared_ptr<Font>& font() const { return font_; }

    struct PlacedItem {
        uint32_t codepoint = 0;  ///< 0 for an inline sprite
        const Sprite* sprite = nullptr;
        Color color{1.0f};
        float x = 0.0f;      ///< pen position from the line start, target pixels
        float width = 0.0f;  ///< advance
    };
    struct Line {
        std::vector<PlacedItem> items;
        float width = 0.0f;
    };
    /// The lines the runs break into (exposed for widgets that place carets or hit-test).
    std::vector<Line> Layout(const std::vector<TextSpan>& runs, const TextStyle& style, float maxWidth) const;
    float LineHeight(const TextStyle& style) const;

private:
    std::shared_ptr<Font> font_;
};

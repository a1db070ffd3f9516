/*
 * Breaks runs of text and inline sprites into lines and adds them to a `SpriteBatch` as quads.
 * `Layout` gives each item an x from the start of its line; `DrawRuns` then adds alignment and
 * baselines, with y pointing up. `Measure` uses the same `Layout`, so equal runs, style and width
 * break in the same places.
 */
#include "platform/render/TextRenderer.h"

#include <algorithm>

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Texture.h"

namespace {

// Target pixels per font unit. The descent counts downwards as a negative number: ascent 48,
// descent -16 and size 32 give 32 / 64 = 0.5. The floor of 1 prevents a division by zero.
float Scale(const Font& font, const TextStyle& style) {
    return style.size / std::max(font.ascent() - font.descent(), 1.0f);
}

}  // namespace

TextRenderer::TextRenderer(std::shared_ptr<Font> font) : font_(font ? std::move(font) : Font::Default()) {}

// With ascent 48, descent -16, line gap 4 and size 32 this is 68 * 0.5 = 34 pixels, times the
// spacing.
float TextRenderer::LineHeight(const TextStyle& style) const {
    if (!font_) return style.size * style.lineSpacing;
    return (font_->ascent() - font_->descent() + font_->lineGap()) * Scale(*font_, style) * style.lineSpacing;
}

// Fills each line until the next item no longer fits. There is at least one line, even for no text
// or no font, so `Measure` gives empty text the height of one line.
std::vector<TextRenderer::Line> TextRenderer::Layout(const std::vector<TextSpan>& runs, const TextStyle& style,
                                                     float maxWidth) const {
    std::vector<Line> lines(1);
    if (!font_) return lines;
    const float scale = Scale(*font_, style);
    const bool wrap = style.wrap && maxWidth > 0.0f;
    float pen = 0.0f;
    size_t lastBreak = SIZE_MAX;  // index in the current line just after the last space

    auto breakLine = [&]() {
        lines.emplace_back();
        pen = 0.0f;
        lastBreak = SIZE_MAX;
    };
    auto place = [&](PlacedItem item) {
        Line* line = &lines.back();
        // Spaces may hang over the edge and never start a new line themselves. An empty line takes
        // its first item however wide it is, so a very narrow width still places everything.
        if (wrap && pen + item.width > maxWidth && !line->items.empty() && item.codepoint != ' ') {
            if (lastBreak != SIZE_MAX && lastBreak < line->items.size()) {
                // Carry the unfinished word to a new line.
                std::vector<PlacedItem> carried(line->items.begin() + static_cast<long>(lastBreak), line->items.end());
                // Has to come before `breakLine`, which grows `lines` and can leave `line`
                // dangling. For "ab cde" with items 10 wide and a limit of 50, the e overflows: c
                // and d move to x 0 and 10 of the new line, and e follows at 20.
                line->items.resize(lastBreak);
                breakLine();
                for (PlacedItem& c : carried) {
                    c.x = pen;
                    pen += c.width;
                    lines.back().items.push_back(c);
                }
            } else if (lastBreak == SIZE_MAX) {
                breakLine();  // one word longer than the line: break it where it overflows
            } else {
                // The space was the last item on the line, so there is no word to carry over.
                breakLine();
            }
            line = &lines.back();
        }
        item.x = pen;
        pen += item.width;
        line->items.push_back(item);
        if (item.codepoint == ' ') lastBreak = line->items.size();
    };

    for (const TextSpan& run : runs) {
        if (run.sprite) {
            const float h = style.size;
            // Keeps the sprite's proportions: 64x32 at size 32 becomes 64 wide, and one without a
            // height becomes a square. It wraps like a letter, sticking to any word it touches.
            const float w = run.sprite->size.y > 0 ? h * run.sprite->size.x / run.sprite->size.y : h;
            place({0, run.sprite, run.color, 0.0f, w});
            continue;
        }
        for (uint32_t cp : DecodeUtf8(run.text)) {
            if (cp == '\n') {
                breakLine();
                continue;
            }
            // Dropped so that "\r\n" breaks the line once.
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            place({cp, nullptr, run.color, 0.0f, font_->Find(cp).advance * scale});
        }
    }
    for (Line& line : lines) {
        // Trailing spaces do not count for alignment.
        float width = 0.0f;
        for (const PlacedItem& item : line.items) {
            if (item.codepoint != ' ') width = item.x + item.width;
        }
        line.width = width;
    }
    return lines;
}

Vec2 TextRenderer::Measure(const std::vector<TextSpan>& runs, const TextStyle& style, float maxWidth) const {
    const auto lines = Layout(runs, style, maxWidth);
    float width = 0.0f;
    for (const Line& line : lines) width = std::max(width, line.width);
    return {width, LineHeight(style) * static_cast<float>(lines.size())};
}

void TextRenderer::DrawRuns(SpriteBatch& batch, const std::vector<TextSpan>& runs, const Rect& rect,
                            const TextStyle& style, const Mat4* transform) const {
    if (!font_) return;
    const auto lines = Layout(runs, style, rect.width);
    const float scale = Scale(*font_, style);
    const float lineHeight = LineHeight(style);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int align = static_cast<int>(style.align);
    // Relies on `TextAlign` listing three columns for each row: `MiddleRight` is 5, so column 2
    // and row 1.
    const int column = align % 3;  // 0 left, 1 centre, 2 right
    const int row = align / 3;     // 0 upper, 1 middle, 2 lower
    float top = rect.yMax();
    // In a rectangle 100 high at y = 0, a block of 40 starts at 70 and leaves 30 above and below.
    // Nothing is clipped here, so a taller block runs over the edges.
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = rect.y + blockHeight;
    const float ascent = font_->ascent() * scale;
    const Texture* atlas = font_->atlas().get();

    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float left = rect.x;
        if (column == 1) left = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) left = rect.xMax() - line.width;
        const float baseline = top - static_cast<float>(i) * lineHeight - ascent;
        for (const PlacedItem& item : line.items) {
            const float x = left + item.x;
            if (item.sprite) {
                const float descent = font_->descent() * scale;
                // The descent is negative, so the sprite stands on the descender line and not on
                // the baseline.
                const Rect r{x, baseline + descent, item.width, style.size};
                // Only the run's alpha applies, so a picture fades with its text but keeps its own
                // colours.
                batch.DrawSprite(*item.sprite, r, Color(1.0f, 1.0f, 1.0f, item.color.a), {}, transform);
                continue;
            }
            if (item.codepoint == ' ') continue;
            const Font::Glyph& g = font_->Find(item.codepoint);
            // Glyphs without an area need no quad; `Layout` has already moved the pen past them.
            if (g.max.x <= g.min.x) continue;
            const Rect r{x + g.min.x * scale, baseline + g.min.y * scale, (g.max.x - g.min.x) * scale,
                         (g.max.y - g.min.y) * scale};
            batch.DrawQuad(atlas, r, g.uv, item.color, transform);
        }
    }
}

// Wraps the text in a single run, so plain and rich text share one path.
void TextRenderer::DrawText(SpriteBatch& batch, std::string_view text, const Color& color, const Rect& rect,
                            const TextStyle& style, const Mat4* transform) const {
    DrawRuns(batch, {TextSpan{std::string(text), color, nullptr}}, rect, style, transform);
}

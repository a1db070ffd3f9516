/*
 * Splits label markup into a flat list of text and sprite runs in one left-to-right pass. Parse
 * keeps a stack of open colours and the start of the text not yet emitted; a recognised tag first
 * flushes that text under the colours open before it, then changes the stack or adds a sprite. The
 * run builder joins neighbouring text of equal colour, so a tag pair that encloses nothing does
 * not split the text around it. Input that fails to parse as a tag stays in the pending text and
 * is not an error.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <optional>
#include <string>

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

/// "#rrggbb" or "#rrggbbaa", optionally in double quotes.
std::optional<Color> ParseHexColor(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty() || value[0] != '#') return std::nullopt;
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    Color c{1.0f};
    for (size_t i = 0; i < value.size(); i += 2) {
        auto hi = HexDigit(value[i]);
        auto lo = HexDigit(value[i + 1]);
        if (!hi || !lo) return std::nullopt;
        // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about
        // 0.502. With six digits the loop stops before index 3, so alpha keeps the value c started
        // with.
        c[static_cast<int>(i / 2)] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    return c;
}

std::optional<int> ParseIndex(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Six digits at most keep n at or below 999999, so the sum below cannot overflow an int. A
    // sign is refused too, so a parsed index never meets the -1 that marks a text run.
    if (value.empty() || value.size() > 6) return std::nullopt;
    int n = 0;
    for (char ch : value) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    return n;
}

// Only s is folded to lower case, so the prefix must be passed in lower case to match.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

class RunBuilder {
public:
    void AddText(std::string_view text, const std::vector<Color>& colors) {
        if (text.empty()) return;
        const bool hasColor = !colors.empty();
        const Color color = hasColor ? colors.back() : Color(1.0f);
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            // Untagged text and text tagged white stay apart even when their stored colours are
            // equal, because untagged runs take the label's colour later. A sprite run never
            // absorbs text.
            if (last.sprite < 0 && last.hasColor == hasColor && (!hasColor || last.color == color)) {
                last.text.append(text);
                return;
            }
        }
        runs_.push_back(TextRun{std::string(text), -1, hasColor, color});
    }
    void AddSprite(int index, const std::vector<Color>& colors) {
        TextRun run;
        run.sprite = index;
        run.hasColor = !colors.empty();
        if (run.hasColor) run.color = colors.back();
        runs_.push_back(std::move(run));
    }
    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> richtext::Parse(std::string_view text) {
    RunBuilder out;
    std::vector<Color> colors;
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) break;  // no tag can follow: the rest is text
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool consumed = false;
        std::optional<Color> pushColor;
        std::optional<int> sprite;
        bool popColor = false;
        if (StartsWithNoCase(tag, "color=")) {
            pushColor = ParseHexColor(tag.substr(6));
            consumed = pushColor.has_value();
        } else if (StartsWithNoCase(tag, "/color") && tag.size() == 6) {
            popColor = true;
            consumed = true;
        } else if (StartsWithNoCase(tag, "sprite=")) {
            sprite = ParseIndex(tag.substr(7));
            consumed = sprite.has_value();
        }
        if (!consumed) {
            // Steps past the '<' alone, not to the '>': in "1 < 2 <sprite=3>" the first candidate
            // is " 2 <sprite=3", and the scan must still reach the second '<'.
            ++i;  // not a tag we know: shown as written
            continue;
        }
        out.AddText(text.substr(plainStart, i - plainStart), colors);
        if (pushColor) colors.push_back(*pushColor);
        // A stray closing tag changes no colour but is still consumed, so it does not show up in
        // the text.
        if (popColor && !colors.empty()) colors.pop_back();
        if (sprite) out.AddSprite(*sprite, colors);
        i = close + 1;
        plainStart = i;
    }
    // Colours still open here apply to the end of the text; no closing tag is required.
    out.AddText(text.substr(plainStart), colors);
    return out.Take();
}

std::vector<TextRun> richtext::Plain(std::string_view text) {
    std::vector<TextRun> runs;
    if (!text.empty()) runs.push_back(TextRun{std::string(text), -1, false, Color(1.0f)});
    return runs;
}

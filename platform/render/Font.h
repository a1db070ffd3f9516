#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"

class Texture;

/// A TrueType font baked once into an atlas texture (white glyphs in the alpha
/// channel) at `kBakePixels`; text of any size scales the baked glyphs. Covers
/// printable ASCII, Latin-1 and a few symbols; other characters draw as '?'.
class Font {
public:
    static constexpr std::string_view kFileExtension = ".ttf";
    static constexpr float kBakePixels = 64.0f;
    /// The game's font: Fonts/DejaVuSans from the asset folder (nullptr and one log line when missing).
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> LoadFromFile(const std::string& file);
    /// Bakes from font file bytes; nullptr and a log line when they are not a usable font.
    static std::shared_ptr<Font> FromBytes(const std::vector<uint8_t>& bytes, const std::string& sourceName);

    struct Glyph {
        /// Left u, bottom v, right u, top v on the atlas.
        Vec4 uv{0.0f};
        /// Quad corners relative to the pen on the baseline, in baked pixels, y up.
        Vec2 min{0.0f};
        Vec2 max{0.0f};
        float advance = 0.0f;
    };

    /// The glyph of a code point, or of '?' when the font lacks it.
    const Glyph& Find(uint32_t codepoint) const;
    bool Has(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    /// Baseline to the top of the tallest letters and down to the lowest (negative), in baked pixels.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

private:
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph fallback_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
};

/// Decodes UTF-8; a malformed sequence gives U+FFFD and moves on by one byte.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

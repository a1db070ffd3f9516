/*
 * Turns TrueType bytes into one atlas texture plus a table of glyph quads, and decodes UTF-8 into
 * the code points that table is keyed by. `Default` goes through the resource loader and
 * `LoadFromFile` reads a file into `FromBytes`, where the baking happens. There stb_truetype packs
 * a fixed set of character ranges, the unused rows are cut off, and the packed boxes are converted
 * to texture coordinates and y-up offsets. The steps share one order of characters, so the ranges
 * must be walked the same way each time.
 */
#include "platform/render/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Texture.h"

namespace {

// Width of the atlas, and its height while packing; the finished texture may be lower.
constexpr int kAtlasSize = 1024;

// A run of `count` consecutive code points starting at `first`.
struct Range {
    uint32_t first;
    uint32_t count;
};
// ASCII, Latin-1, and the typographic marks and symbols the screens use.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 2}, {0x201C, 2}, {0x2022, 1},
                             {0x2026, 1}, {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}, {0x2713, 1}, {0x00D7, 1}};

}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    // Each code point uses up at least one byte, so this is enough room for the worst case.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            // The lead byte tells how many continuation bytes follow and holds the top bits. E2 82
            // AC starts with 2, then takes in 02 and 2C, which gives U+20AC.
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte must lie within the text; a sequence cut off at the end is
        // malformed.
        bool ok = i + static_cast<size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            if ((s[i + static_cast<size_t>(k)] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        }
        // Smallest value that needs each length, indexed by `extra`. It refuses overlong forms: C0
        // 80 would decode to 0, below 0x80, and gives two U+FFFD instead, one for each byte.
        const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::shared_ptr<Font> Font::Default() {
    auto font = Resources::Load<Font>("Fonts/DejaVuSans");
    // `FirstReport` guards the log line, as callers may ask for the font again and again while it
    // is missing.
    if (!font && Resources::FirstReport("Font|Fonts/DejaVuSans")) {
        Log::Error("the font Fonts/DejaVuSans is missing from " + Resources::Root() + "; text is not drawn");
    }
    return font;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("cannot open the font " + file);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(bytes, file);
}

std::shared_ptr<Font> Font::FromBytes(const std::vector<uint8_t>& bytes, const std::string& sourceName) {
    stbtt_fontinfo info;
    // The size test must come first: stb_truetype is given no length and cannot tell where the
    // bytes end.
    if (bytes.size() < 12 || stbtt_GetNumberOfFonts(bytes.data()) < 1 ||
        !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        Log::Error("the font " + sourceName + " is not a readable TrueType font");
        return nullptr;
    }
    std::vector<uint8_t> alpha(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        Log::Error("cannot bake the font " + sourceName);
        return nullptr;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    auto font = std::make_shared<Font>();
    std::vector<stbtt_packedchar> packed;
    std::vector<stbtt_pack_range> ranges;
    size_t total = 0;
    for (const Range& r : kRanges) total += r.count;
    // Sized in full before the loop, since the ranges below keep pointers into it and growing it
    // would leave them dangling.
    packed.resize(total);
    size_t offset = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range range{};
        range.font_size = kBakePixels;
        range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        range.num_chars = static_cast<int>(r.count);
        range.chardata_for_range = packed.data() + offset;
        ranges.push_back(range);
        offset += r.count;
    }
    const int packedAll = stbtt_PackFontRanges(&pack, bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    // Not fatal: the font is still built from what was packed.
    if (!packedAll) Log::Warning("the font " + sourceName + " did not fit its atlas whole; some glyphs are missing");

    // The glyphs fill only the top of the square they were packed into: the picture keeps
    // just the rows they use (with the packer's padding), which is most of its memory saved.
    int usedRows = 1;
    for (const stbtt_packedchar& pc : packed) usedRows = std::max(usedRows, static_cast<int>(pc.y1) + 1);
    // Rounded up to a multiple of 4 and capped at the packed height: 301 rows become 304.
    const int atlasHeight = std::min(kAtlasSize, (usedRows + 3) / 4 * 4);
    // Rows are stored from the top down, so shortening the buffer drops only the lowest ones. The
    // packer must be finished by now, as it wrote through a pointer into this buffer.
    alpha.resize(static_cast<size_t>(kAtlasSize) * static_cast<size_t>(atlasHeight));

    // The same pixel height as the bake, so the line metrics and the glyph boxes share one unit.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = static_cast<float>(descent) * scale;
    font->lineGap_ = static_cast<float>(gap) * scale;
    offset = 0;
    for (const Range& r : kRanges) {
        for (uint32_t k = 0; k < r.count; ++k) {
            const uint32_t cp = r.first + k;
            // Glyph index 0 means the font lacks the character. Leaving it out of the table lets
            // `Find` fall back and `Has` answer false; the two spaces are kept regardless.
            if (cp != ' ' && cp != 0xA0 && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
            // `offset` skips the earlier ranges: U+00A9 is entry 9 of the second range, and the
            // first holds 95, so it sits at 104.
            const stbtt_packedchar& pc = packed[offset + k];
            Glyph g;
            const float width = static_cast<float>(kAtlasSize), height = static_cast<float>(atlasHeight);
            // The packer counts rows downwards while v grows upwards, hence the flip. In an atlas
            // 304 high, rows 0 to 76 become v from 1 down to 0.75. It has to use the trimmed
            // height.
            g.uv = Vec4(pc.x0 / width, 1.0f - pc.y1 / height, pc.x1 / width, 1.0f - pc.y0 / height);
            // stb's offsets grow downwards, so they are negated and swap roles: -40 and 2 become a
            // top of 40 and a bottom of -2.
            g.min = Vec2(pc.xoff, -pc.yoff2);
            g.max = Vec2(pc.xoff2, -pc.yoff);
            g.advance = pc.xadvance;
            font->glyphs_[cp] = g;
        }
        offset += r.count;
    }
    // If even '?' is missing, the fallback is an empty quad with no advance, so unknown characters
    // take up no room.
    font->fallback_ = font->glyphs_.count('?') ? font->glyphs_['?'] : Glyph{};
    auto expand = [](const std::vector<uint8_t>& coverage) {
        // Filled with 255 for white; only the alpha byte is then replaced by the coverage.
        std::vector<uint8_t> rgba(coverage.size() * 4, 255);
        for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
        return rgba;
    };
    // Must come before `alpha` is moved into the pixel source below, which leaves it without its
    // data.
    font->atlas_ = std::make_shared<Texture>(kAtlasSize, atlasHeight, expand(alpha));
    font->atlas_->name = sourceName + " atlas";
    font->atlas_->coverageOnly = true;  // white glyphs: the GPU keeps one channel
    // After upload only the coverage stays on the CPU, a quarter of the picture.
    font->atlas_->SetPixelSource([coverage = std::move(alpha), expand] { return expand(coverage); });
    return font;
}

const Font::Glyph& Font::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    // The reference points into this font, so it must not outlive it.
    return it == glyphs_.end() ? fallback_ : it->second;
}

/*
 * Follows text from raw bytes to quads (decoding, font loading, line layout, drawing into a batch)
 * and sprite atlases from index lines to named sprites. The tests share one piece of global state,
 * the resource root: a test that points it at another directory puts it back to GAME_ASSET_DIR
 * before it ends, since later tests load the real font and atlases through it. Where log output is
 * checked, the LogCapture is created before the calls whose messages it should see.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"

namespace {

// The root has to be set before the default font is asked for, because the font file is looked up
// beneath it. The damaged-font test below depends on the same lookup when it plants its own
// Fonts/DejaVuSans.ttf.
std::shared_ptr<Font> GameFont() {
    Resources::SetRoot(GAME_ASSET_DIR);
    return Font::Default();
}

// Valid sequences join their payload bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. Malformed
// input yields one U+FFFD for each rejected byte, not one per sequence, and decoding resumes at
// the very next byte, so the 'x' after FF survives.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},                        // é
        {"\xE2\x82\xAC", {0x20AC}},                   // €
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                           // cut short at the end
        {"\xE2\x82", {0xFFFD, 0xFFFD}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},               // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},   // a lone surrogate
        {"\xFFx", {0xFFFD, 'x'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(Font, GarbageIsRefusedWithALogLine) {
    LogCapture log;
    EXPECT_EQ(Font::FromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "junk.ttf"), nullptr);
    // Empty input must also come back as null; the log is only searched for the junk file's name.
    EXPECT_EQ(Font::FromBytes({}, "empty.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("junk.ttf"));
}

TEST(TextRenderer, WrapsAtSpacesAndBreaksAtNewlines) {
    TextRenderer text(GameFont());
    ASSERT_TRUE(text.font()) << "the build copies DejaVu Sans into the assets";
    TextStyle style;
    style.size = 20.0f;
    // The word's measured width serves as the yardstick, so the test holds whatever the font's
    // exact metrics are. At 1.3 widths a second word can't fit, and at 0.5 not even one can.
    const float oneWord = text.Measure({{"Downhill", Color(1.0f), nullptr}}, style).x;
    // Room for one word per line.
    const auto lines = text.Layout({{"Downhill Downhill Downhill", Color(1.0f), nullptr}}, style, oneWord * 1.3f);
    ASSERT_EQ(lines.size(), 3u);
    // Each line is as wide as the bare word, so the space at which it wrapped adds nothing to its
    // width.
    for (const auto& line : lines) EXPECT_NEAR(line.width, oneWord, 0.01f);
    // Two newlines in a row leave an empty line that still counts: a, b, empty, c.
    EXPECT_EQ(text.Layout({{"a\nb\n\nc", Color(1.0f), nullptr}}, style, 0.0f).size(), 4u);
    // A single word longer than the line is broken rather than lost.
    const auto broken = text.Layout({{"Downhill", Color(1.0f), nullptr}}, style, oneWord * 0.5f);
    EXPECT_GE(broken.size(), 2u);
    size_t letters = 0;
    for (const auto& line : broken) letters += line.items.size();
    // Each letter is one item, so a sum of 8 shows that breaking inside the word neither drops nor
    // repeats a letter.
    EXPECT_EQ(letters, 8u);
}

TEST(TextRenderer, AlignsLinesInsideTheRectangle) {
    TextRenderer text(GameFont());
    ASSERT_TRUE(text.font());
    struct Case {
        TextAlign align;
        int column;  // 0 left, 1 centre, 2 right
    };
    // The rectangle spans x 100 to 700 and y 100 to 400 with y pointing up, so its top edge is 400
    // and its centre is (400, 250). The checks below compare the bounds of the drawn glyph quads
    // with these edges.
    for (const Case c : {Case{TextAlign::UpperLeft, 0}, Case{TextAlign::MiddleCenter, 1}, Case{TextAlign::LowerRight, 2}}) {
        SpriteBatch batch;
        batch.Begin(1000, 1000);
        TextStyle style;
        style.size = 40.0f;
        style.align = c.align;
        text.DrawText(batch, "Go", Color(1.0f), {100, 100, 600, 300}, style);
        ASSERT_FALSE(batch.empty());
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const SpriteVertex& v : batch.vertices()) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        const float slack = 6.0f;  // glyph side bearings
        if (c.column == 0) {
            EXPECT_NEAR(minX, 100.0f, slack);
            EXPECT_NEAR(maxY, 400.0f, 12.0f);
        }
        if (c.column == 1) {
            EXPECT_NEAR((minX + maxX) * 0.5f, 400.0f, slack);
            EXPECT_NEAR((minY + maxY) * 0.5f, 250.0f, 12.0f);
        }
        if (c.column == 2) {
            EXPECT_NEAR(maxX, 700.0f, slack);
            // This is a lower bound only: the text may reach at most 12 units below the bottom
            // edge at 100.
            EXPECT_GE(minY, 100.0f - 12.0f);
        }
    }
}

TEST(TextRenderer, ColourRunsAndInlineSpritesKeepTheirOrder) {
    TextRenderer text(GameFont());
    ASSERT_TRUE(text.font());
    Sprite coin;
    coin.texture = Texture::Solid(2, 2);
    // The sprite's own height of 50 differs from the text size of 30 on purpose, so that the
    // height check below can tell scaling to the line from drawing at native size.
    coin.size = {50, 50};
    SpriteBatch batch;
    batch.Begin(1000, 200);
    TextStyle style;
    style.size = 30.0f;
    text.DrawRuns(batch, {{"A", Color(1, 0, 0, 1), nullptr}, {"", Color(1.0f), &coin}, {"B", Color(0, 0, 1, 1), nullptr}},
                  {0, 0, 1000, 200}, style);
    // Each run gives one quad of four vertices, so v[0], v[4] and v[8] are the first corners of A,
    // the coin and B.
    ASSERT_EQ(batch.quadCount(), 3u);
    const auto& v = batch.vertices();
    EXPECT_EQ(v[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(v[8].color, Color(0, 0, 1, 1));
    EXPECT_LT(v[0].position.x, v[4].position.x);  // A, then the coin, then B
    EXPECT_LT(v[4].position.x, v[8].position.x);
    EXPECT_NEAR(v[6].position.y - v[4].position.y, 30.0f, 1e-3f);  // one line tall
    // The coin's texture comes between the two letters, and a batch only joins consecutive draws
    // on one texture, so B can't join A's call.
    EXPECT_EQ(batch.drawCalls().size(), 3u);
}

TEST(Font, ADamagedFontIsReadOnceAndSaidOnceHoweverOftenTextIsDrawn) {
    Engine engine;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("damaged_font_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Fonts");
    // The file exists and can be read but holds no font. The temporary stream closes at the end of
    // this statement, so the bytes are on disk before anything loads them.
    std::ofstream(dir / "Fonts/DejaVuSans.ttf") << std::string(4096, '\x42');
    Resources::SetRoot(dir.string());
    LogCapture log;
    for (int draw = 0; draw < 50; ++draw) {
        TextRenderer text;  // every label makes one
        SpriteBatch batch;
        batch.Begin(100, 100);
        text.DrawText(batch, "hello", Color(1.0f), {0, 0, 100, 100}, {});
        EXPECT_TRUE(batch.empty());
    }
    // Each pass makes a new TextRenderer, so the knowledge that the font failed has to outlive the
    // renderer; otherwise the count would grow with the 50 draws.
    EXPECT_EQ(log.Count("DejaVuSans"), 2) << "the damaged file, and that text is not drawn: once each";
    std::filesystem::remove_all(dir);
    Resources::SetRoot(GAME_ASSET_DIR);
}

TEST(TextRenderer, WithoutAFontNothingIsDrawn) {
    Resources::SetRoot("/nonexistent-assets");
    LogCapture log;
    TextRenderer text;
    SpriteBatch batch;
    batch.Begin(100, 100);
    text.DrawText(batch, "hello", Color(1.0f), {0, 0, 100, 100}, {});
    EXPECT_TRUE(batch.empty());
    // Measuring without a font gives zero width instead of failing, so layout code can still call
    // it.
    EXPECT_EQ(text.Measure({{"hello", Color(1.0f), nullptr}}, {}).x, 0.0f);
    Resources::SetRoot(GAME_ASSET_DIR);
}

TEST(SpriteAtlas, ParsesIndexLinesAndSkipsBadOnes) {
    auto texture = Texture::Solid(200, 100);
    LogCapture log;
    // A line is a name, x, y, width and height, then optionally four borders; a # starts a comment
    // even after values. Three lines are refused: "broken" has too few numbers, "outside" reaches
    // 180 + 50 = 230 in a picture 200 wide, and "negative" starts left of it.
    auto atlas = SpriteAtlas::Parse("# comment\n"
                                    "coin 0 0 50 50\n"
                                    "\n"
                                    "frame 50 0 100 100 10 20 30 40  # sliced\n"
                                    "broken 10 10\n"
                                    "outside 180 0 50 50\n"
                                    "negative -1 0 5 5\n"
                                    "coin 0 50 10 10\n",
                                    texture, "test.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->count(), 3);  // coin, frame and the second coin
    EXPECT_EQ(log.Count("bad sprite line"), 3);
    EXPECT_TRUE(log.Contains("named twice"));
    const Sprite* coin = atlas->Find("coin");
    ASSERT_TRUE(coin);
    // The repeated name is logged but keeps its own slot, while lookup by name returns the first
    // entry.
    EXPECT_EQ(coin, atlas->At(0));
    // Pixel rows count from the top; v from the bottom.
    EXPECT_FLOAT_EQ(coin->uv.x, 0.0f);
    // The coin covers pixel rows 0 to 50 of 100, so v runs from 1 - 50/100 = 0.5 up to 1; across,
    // 50/200 gives 0.25.
    EXPECT_FLOAT_EQ(coin->uv.y, 0.5f);
    EXPECT_FLOAT_EQ(coin->uv.z, 0.25f);
    EXPECT_FLOAT_EQ(coin->uv.w, 1.0f);
    const Sprite* frame = atlas->Find("frame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->border, Vec4(10, 20, 30, 40));
    // With three sprites the valid indices are 0 to 2; an index past either end gives null.
    EXPECT_EQ(atlas->At(3), nullptr);
    EXPECT_EQ(atlas->At(-1), nullptr);
}

TEST(SpriteAtlas, MissingPictureFallsBackToTheMissingCheck) {
    Engine engine;
    const auto dir = std::filesystem::temp_directory_path() / "atlas_test_missing_png";
    std::filesystem::create_directories(dir / "Sprites");
    // Only the index is written, with no picture beside it. The atlas must still load and its
    // sprites be found, drawn from the shared placeholder texture.
    std::ofstream(dir / "Sprites" / "Lonely.atlas") << "icon 0 0 16 16\n";
    Resources::SetRoot(dir.string());
    LogCapture log;
    auto atlas = Resources::Load<SpriteAtlas>("Sprites/Lonely");
    ASSERT_TRUE(atlas);
    ASSERT_TRUE(atlas->Find("icon"));
    EXPECT_EQ(atlas->texture(), Texture::Missing());
    EXPECT_TRUE(log.Contains("no readable picture"));
    // An absent atlas and an absent name in a present atlas both give null, so callers need only
    // one check.
    EXPECT_EQ(FindSprite("Sprites/Nowhere", "icon"), nullptr);
    EXPECT_EQ(FindSprite("Sprites/Lonely", "nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Sprites/Nowhere is missing"));
    Resources::SetRoot(GAME_ASSET_DIR);
    std::filesystem::remove_all(dir);
}

TEST(SpriteAtlas, GeneratedAtlasesHoldTheGameSprites) {
    Engine engine;  // keeps the atlases the sprites live in
    Resources::SetRoot(GAME_ASSET_DIR);
    for (const char* name : {"coin", "lock", "trophy_gold", "trophy_silver", "trophy_bronze", "button", "panel",
                             "pip_on", "pip_off", "icon_settings"}) {
        const Sprite* s = FindSprite("Sprites/UI", name);
        ASSERT_TRUE(s) << name;
        // Finding the sprite isn't enough: as the test above shows, an atlas without its picture
        // still returns sprites.
        EXPECT_NE(s->texture, Texture::Missing());
    }
    for (const char* name : {"gauge_face", "gauge_needle", "coin", "tutorial_hand"}) {
        const Sprite* s = FindSprite("Sprites/HUD", name);
        ASSERT_TRUE(s) << name;
        EXPECT_NE(s->texture, Texture::Missing());
    }
    // The loop above has already asserted that the button exists, so its pointer can be used
    // directly here.
    EXPECT_TRUE(FindSprite("Sprites/UI", "button")->hasBorder());
    auto cars = Resources::Load<SpriteAtlas>("Sprites/Cars");
    ASSERT_TRUE(cars);
    // Six cars times one whole picture plus three layers: 6 * 4 = 24.
    EXPECT_EQ(cars->count(), 24);  // six cars, each whole and in three layers for the paint
    auto places = Resources::Load<SpriteAtlas>("Sprites/Environments");
    ASSERT_TRUE(places);
    EXPECT_EQ(places->count(), 5);  // one per band of ten stages
}

}  // namespace

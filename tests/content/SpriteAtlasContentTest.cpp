/*
 * Turns the UV rectangle of each sprite in the listed atlases back into whole pixels, then checks
 * it against the sprite's size, the picture's edges and the sprites before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/data/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"

namespace {

// Half-open: x1 and y1 are one past the last pixel, so x1 - x0 is the width. Rows count from the
// top.
struct PixelRect {
    int x0, y0, x1, y1;
};

}  // namespace

// The atlases are packed as tightly as their sprites allow: every sprite must still lie inside
// its picture and keep clear of the others by a pixel at least, or filtering mixes neighbours.
TEST(SpriteAtlasContent, EverySpriteLiesInsideItsPictureApartFromTheOthers) {
    Resources::SetRoot(GAME_ASSET_DIR);
    for (const char* name : {"UI", "HUD", "Menu", "Cars", "Environments", "VFX"}) {
        SCOPED_TRACE(name);
        auto atlas = SpriteAtlas::LoadFromFile(std::string(GAME_ASSET_DIR) + "/Sprites/" + name + ".atlas");
        ASSERT_NE(atlas, nullptr);
        ASSERT_NE(atlas->texture(), Texture::Missing());
        const float w = static_cast<float>(atlas->texture()->width());
        const float h = static_cast<float>(atlas->texture()->height());
        ASSERT_GT(atlas->count(), 0);
        std::vector<PixelRect> rects;
        for (int i = 0; i < atlas->count(); ++i) {
            const Sprite& s = *atlas->At(i);
            // V runs upwards, so it is flipped: in a picture 256 high, uv.w = 0.75 gives y0 = 64.
            // Rounding absorbs float error that truncation would turn into a pixel less.
            const PixelRect r{static_cast<int>(std::lround(s.uv.x * w)), static_cast<int>(std::lround((1.0f - s.uv.w) * h)),
                              static_cast<int>(std::lround(s.uv.z * w)), static_cast<int>(std::lround((1.0f - s.uv.y) * h))};
            EXPECT_EQ(r.x1 - r.x0, static_cast<int>(s.size.x)) << s.name;
            EXPECT_EQ(r.y1 - r.y0, static_cast<int>(s.size.y)) << s.name;
            EXPECT_TRUE(r.x0 >= 1 && r.y0 >= 1 && r.x1 <= w - 1 && r.y1 <= h - 1) << s.name << " touches the edge";
            for (size_t j = 0; j < rects.size(); ++j) {
                const PixelRect& o = rects[j];
                // A gap on one axis is enough. If one sprite has x1 = 64, its right neighbour must
                // start at 65 or later, leaving column 64 free.
                const bool apart = r.x1 + 1 <= o.x0 || o.x1 + 1 <= r.x0 || r.y1 + 1 <= o.y0 || o.y1 + 1 <= r.y0;
                EXPECT_TRUE(apart) << s.name << " meets " << atlas->At(static_cast<int>(j))->name;
            }
            rects.push_back(r);
        }
    }
}

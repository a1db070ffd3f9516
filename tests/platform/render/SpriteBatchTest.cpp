#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Texture.h"

namespace {

float TriangleArea(const SpriteBatch& batch) {
    float area = 0.0f;
    const auto& v = batch.vertices();
    const auto& idx = batch.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

Sprite FramedSprite() {
    Sprite s;
    s.texture = Texture::Solid(4, 4);
    s.uv = {0.0f, 0.0f, 1.0f, 1.0f};
    s.size = {100.0f, 100.0f};
    s.border = {20.0f, 10.0f, 30.0f, 40.0f};  // left bottom right top
    return s;
}

TEST(SpriteBatch, NineSliceKeepsCornersAndStretchesTheMiddle) {
    SpriteBatch batch;
    batch.Begin(800, 600);
    SpriteDrawOptions sliced;
    sliced.mode = SpriteDrawMode::Sliced;
    batch.DrawSprite(FramedSprite(), {100, 100, 400, 200}, Color(1.0f), sliced);
    ASSERT_EQ(batch.quadCount(), 9u);
    // The lower-left corner quad keeps the border sizes and the corner of the picture.
    const auto& v = batch.vertices();
    EXPECT_EQ(v[0].position, Vec2(100, 100));
    EXPECT_EQ(v[2].position, Vec2(120, 110));
    EXPECT_NEAR(v[2].uv.x, 0.2f, 1e-6f);
    EXPECT_NEAR(v[2].uv.y, 0.1f, 1e-6f);
    // The upper-right corner quad ends at the rectangle's corner with the right and top borders.
    const size_t last = v.size() - 4;
    EXPECT_EQ(v[last].position, Vec2(470, 260));
    EXPECT_EQ(v[last + 2].position, Vec2(500, 300));
    EXPECT_NEAR(TriangleArea(batch), 400.0f * 200.0f, 0.5f);
}

TEST(SpriteBatch, NineSliceSmallerThanItsBordersShrinksThemWithoutOverlap) {
    SpriteBatch batch;
    batch.Begin(800, 600);
    SpriteDrawOptions sliced;
    sliced.mode = SpriteDrawMode::Sliced;
    sliced.borderScale = 2.0f;
    batch.DrawSprite(FramedSprite(), {0, 0, 50, 25}, Color(1.0f), sliced);
    // Overlapping corners would cover more than the rectangle.
    EXPECT_NEAR(TriangleArea(batch), 50.0f * 25.0f, 0.5f);
    for (const SpriteVertex& vertex : batch.vertices()) {
        EXPECT_GE(vertex.position.x, 0.0f);
        EXPECT_LE(vertex.position.x, 50.0f);
        EXPECT_LE(vertex.position.y, 25.0f);
    }
}

TEST(SpriteBatch, FilledCoversItsAmountOfTheRectangle) {
    struct Case {
        SpriteFillMethod method;
        float amount;
        float expectedShare;
    };
    const Case cases[] = {
        {SpriteFillMethod::Horizontal, 0.5f, 0.5f}, {SpriteFillMethod::Vertical, 0.25f, 0.25f}, {SpriteFillMethod::Horizontal, 1.7f, 1.0f},
        {SpriteFillMethod::Radial360, 0.125f, 0.125f}, {SpriteFillMethod::Radial360, 0.25f, 0.25f},
        {SpriteFillMethod::Radial360, 0.6f, 0.6f},  {SpriteFillMethod::Radial360, 1.0f, 1.0f},  {SpriteFillMethod::Radial360, 0.0f, 0.0f},
        {SpriteFillMethod::Horizontal, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SpriteBatch batch;
        batch.Begin(800, 600);
        SpriteDrawOptions fill;
        fill.mode = SpriteDrawMode::Filled;
        fill.fillMethod = c.method;
        fill.fillAmount = c.amount;
        // A square: the radial sweep's share of the area equals its share of the turn
        // only at the corners, so the table keeps to the eighths and a mid value checked below.
        batch.DrawSprite(FramedSprite(), {0, 0, 100, 100}, Color(1.0f), fill);
        if (c.method == SpriteFillMethod::Radial360 && c.amount == 0.6f) {
            // 0.6 of a turn: the first half covers half the square; from 180 to 216 degrees the
            // ray sweeps along the bottom edge to x = 50 - 50 tan(36).
            const float extra = 0.5f * 50.0f * 50.0f * std::tan(36.0f * 3.14159265f / 180.0f);
            EXPECT_NEAR(TriangleArea(batch), 5000.0f + extra, 1.0f);
        } else {
            EXPECT_NEAR(TriangleArea(batch), c.expectedShare * 10000.0f, 1.0f)
                << "method " << static_cast<int>(c.method) << " amount " << c.amount;
        }
    }
}

TEST(SpriteBatch, RadialFillStartsAtTheTopAndTurnsClockwise) {
    SpriteBatch batch;
    batch.Begin(100, 100);
    SpriteDrawOptions fill;
    fill.mode = SpriteDrawMode::Filled;
    fill.fillMethod = SpriteFillMethod::Radial360;
    fill.fillAmount = 0.25f;
    batch.DrawSprite(FramedSprite(), {0, 0, 100, 100}, Color(1.0f), fill);
    // A quarter turn clockwise from the top covers the upper-right quarter only.
    for (const SpriteVertex& v : batch.vertices()) {
        EXPECT_GE(v.position.x, 50.0f - 1e-3f);
        EXPECT_GE(v.position.y, 50.0f - 1e-3f);
    }
}

TEST(SpriteBatch, ConsecutiveDrawsOnOneTextureShareACall) {
    auto a = Texture::Solid(2, 2);
    auto b = Texture::Solid(2, 2);
    SpriteBatch batch;
    batch.Begin(100, 100);
    batch.DrawQuad(a.get(), {0, 0, 10, 10}, {0, 0, 1, 1}, Color(1.0f));
    batch.DrawQuad(a.get(), {10, 0, 10, 10}, {0, 0, 1, 1}, Color(1.0f));
    batch.DrawQuad(b.get(), {20, 0, 10, 10}, {0, 0, 1, 1}, Color(1.0f));
    batch.DrawQuad(a.get(), {30, 0, 10, 10}, {0, 0, 1, 1}, Color(1.0f));
    batch.DrawRect({0, 0, 5, 5}, Color(1, 1, 1, 0));  // invisible: skipped
    ASSERT_EQ(batch.drawCalls().size(), 3u);  // order is kept: a a | b | a
    EXPECT_EQ(batch.drawCalls()[0].indexCount, 12u);
    EXPECT_EQ(batch.quadCount(), 4u);
}

TEST(SpriteBatch, TransformMapsTheRectangle) {
    SpriteBatch batch;
    batch.Begin(100, 100);
    // A quarter turn about the origin, then a move.
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(50, 50, 0)) * glm::rotate(Mat4(1.0f), math::kPi / 2, Vec3(0, 0, 1));
    batch.DrawRect({0, 0, 10, 20}, Color(1.0f), &m);
    const auto& v = batch.vertices();
    EXPECT_NEAR(v[1].position.x, 50.0f, 1e-4f);  // (10, 0) -> (0, 10) + (50, 50)
    EXPECT_NEAR(v[1].position.y, 60.0f, 1e-4f);
}

}  // namespace

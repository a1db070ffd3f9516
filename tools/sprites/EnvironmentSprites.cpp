// Pictures of the five stage themes, shown on the main menu's level row: a rounded
// badge with a white rim, the theme's sky and land, and the downhill road.
#include <cmath>

#include "MenuSprites.h"

namespace spritegen {
namespace {

const Rgba kWhite = Hex(0xffffff);

// Fixed scatter from a small integer hash, the same on every build.
float Scatter(uint32_t i, uint32_t salt) {
    // Unsigned arithmetic wraps modulo 2^32, which is well defined, so a given pair gives the same
    // value on every platform. The salt moves the input by 7919 per step, so salts 1 and 2 never
    // share an input for indices below 7919. The final remainder gives 10000 steps from 0 to
    // 0.9999, and 1.0 is never returned.
    uint32_t k = (i + salt * 7919u) * 2654435761u;
    k ^= k >> 15;
    k *= 2246822519u;
    k ^= k >> 13;
    return static_cast<float>(k % 10000u) / 10000.0f;
}

// Draws one scene on a borrowed canvas, which must outlive the badge. Positions and sizes are
// mostly fractions of the canvas width, used for both axes, with y growing downwards. Shapes stack
// in call order, so a scene goes from sky to foreground.
class Badge {
public:
    explicit Badge(Canvas& c)
        : c_(c), s_(static_cast<float>(c.width())), clip_(RoundRect(9, 9, s_ - 9, s_ - 9, 34)) {}

    float s() const { return s_; }
    // Cuts every shape to the rounded area inside the rim, so scenes may let hills, peaks and
    // trees run past the edges.
    void Fill(const Shape& shape, const Rgba& color) { c_.Fill(Intersect(shape, clip_), color); }
    void Fill(const Shape& shape, const Paint& paint) { c_.Fill(Intersect(shape, clip_), paint); }

    void Sky(uint32_t top, uint32_t bottom, float horizon) {
        Fill(RoundRect(0, 0, s_, s_, 0), VerticalGradient(0, horizon * s_, Hex(top), Hex(bottom)));
    }
    /// Rolling land from `base` (fraction of the height) down to the bottom.
    void Hills(float base, float amplitude, float frequency, float phase, uint32_t color) {
        // The outline starts in the bottom left corner, follows 41 surface points and closes in
        // the bottom right one. The sine weights 0.6 and 0.4 add up to 1, so the surface stays
        // within `amplitude` of `base`: on 200 pixels, base 0.6 and amplitude 0.05 keep it between
        // y 110 and 130.
        std::vector<float> xy = {0, s_};
        for (int i = 0; i <= 40; ++i) {
            const float x = s_ * static_cast<float>(i) / 40;
            const float t = x / s_;
            xy.push_back(x);
            xy.push_back(s_ * base - s_ * amplitude *
                                         (0.6f * std::sin(t * frequency + phase) +
                                          0.4f * std::sin(t * frequency * 2.3f + phase * 1.7f)));
        }
        xy.push_back(s_);
        xy.push_back(s_);
        Fill(Polygon(xy), Hex(color));
    }
    void Peak(float x, float top, float halfBase, float bottom, uint32_t rock, uint32_t shade, bool snowCap) {
        const float X = x * s_, T = top * s_, B = bottom * s_, H = halfBase * s_;
        Fill(Polygon({X - H, B, X, T, X + H, B}), Hex(rock));
        // The shaded face runs from the summit to the right foot, with its inner corner slightly
        // right of centre, so the light seems to come from the left.
        Fill(Polygon({X, T, X + H, B, X + H * 0.15f, B}), Hex(shade));
        if (snowCap) {
            // Both factors must stay equal for the cap's corners to lie on the slopes: 30% of the
            // way down, the triangle is 30% of its full width. For Snow's first peak (summit y 40,
            // foot y 120, half base 60) the cap drops 24 pixels and reaches 18 to each side.
            const float d = (B - T) * 0.3f, w = H * 0.3f;
            Fill(Polygon({X - w, T + d, X, T, X + w, T + d, X + w * 0.35f, T + d * 0.8f, X - w * 0.2f, T + d * 1.05f}),
                 kWhite);
        }
    }
    /// The downhill road: from the bottom centre, bending, narrowing to the horizon.
    void Road(float horizon, float bend, uint32_t asphalt) {
        std::vector<float> left, right;
        const int n = 16;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;  // 0 at the bottom, 1 at the horizon
            const float y = s_ - (s_ - horizon * s_) * t;
            // The offset is zero at the bottom, so the road starts in the centre. Since 3 radians
            // is less than pi, the sine stays positive and the road bends to one side only: right
            // for a positive `bend`, left for a negative one.
            const float cx = s_ * (0.5f + bend * std::sin(t * 3.0f) * t);
            // Half the width shrinks from 0.212 to 0.012 of the size, or 42.4 to 2.4 pixels at
            // 200, so the far end never closes to a point.
            const float half = s_ * (0.2f * (1.0f - t) + 0.012f);
            left.push_back(cx - half);
            left.push_back(y);
            right.push_back(cx + half);
            right.push_back(y);
        }
        // Both edges are flat lists of x, y pairs. Going up the left edge and back down the right
        // one keeps the outline from crossing itself.
        std::vector<float> xy = left;
        for (int i = n; i >= 0; --i) {
            xy.push_back(right[static_cast<size_t>(2 * i)]);
            xy.push_back(right[static_cast<size_t>(2 * i + 1)]);
        }
        Fill(Polygon(xy), Hex(asphalt));
        // Centre dashes cover one segment in three. The last starts at 15 and ends at point 16,
        // the final one stored, so the `i + 1` lookup stays in range. Widths fall from 3 towards
        // the horizon but are held at 0.6, where the last would otherwise be 0.19.
        for (int i = 0; i < n; i += 3) {
            const size_t a = static_cast<size_t>(2 * i), b = static_cast<size_t>(2 * (i + 1));
            const float ax = (left[a] + right[a]) / 2, ay = left[a + 1];
            const float bx = (left[b] + right[b]) / 2, by = left[b + 1];
            const float width = std::fmax(0.6f, 3.0f * (1.0f - static_cast<float>(i) / n));
            Fill(Capsule(ax, ay, bx, by, width), Hex(0xffffff, 0.9f));
        }
    }
    void Sun(float x, float y, float r, uint32_t color) {
        Fill(Circle(x * s_, y * s_, r * s_ * 1.6f), Hex(color, 0.25f));
        Fill(Circle(x * s_, y * s_, r * s_), Hex(color));
    }
    void Cloud(float x, float y, float size) {
        const float X = x * s_, Y = y * s_, r = size * s_;
        // The puffs are joined before filling, so the translucent white is laid down once and
        // their overlaps don't show.
        Fill(Union(Union(Circle(X, Y, r), Circle(X + r * 1.1f, Y + r * 0.2f, r * 0.8f)),
                   Union(Circle(X - r * 1.1f, Y + r * 0.25f, r * 0.75f), RoundRect(X - r * 1.7f, Y, X + r * 1.8f, Y + r * 0.9f, r * 0.45f))),
             Hex(0xffffff, 0.92f));
    }
    void Pine(float x, float base, float height, uint32_t green, bool snowy) {
        const float X = x * s_, B = base * s_, H = height * s_, W = H * 0.36f;
        Fill(RoundRect(X - W * 0.12f, B - H * 0.15f, X + W * 0.12f, B, 1), Hex(0x6b4226));
        for (int k = 0; k < 3; ++k) {
            // Tiers start 0.25 of the height apart but are 0.45 tall, so each lower, wider one
            // overlaps the one above. The last ends 5% above the foot, leaving a bit of trunk
            // visible.
            const float top = B - H + H * 0.25f * static_cast<float>(k);
            const float bottom = top + H * 0.45f;
            const float half = W * (0.55f + 0.22f * static_cast<float>(k));
            Fill(Polygon({X - half, bottom, X, top, X + half, bottom}), Hex(green));
            // At 0.2 of the 0.45 tier height the slope is about 0.44 as wide as the tier's foot,
            // so the factor 0.45 puts the snow's corners on the edges.
            if (snowy) Fill(Polygon({X - half * 0.45f, top + H * 0.2f, X, top, X + half * 0.45f, top + H * 0.2f}), kWhite);
        }
    }
    void Palm(float x, float base, float height) {
        const float X = x * s_, B = base * s_, H = height * s_;
        for (int k = 0; k < 6; ++k) {
            const float t0 = static_cast<float>(k) / 6, t1 = static_cast<float>(k + 1) / 6;
            // The sideways offset grows with the square of the height, so the trunk leaves the
            // ground upright and leans right towards the top.
            Fill(Capsule(X + H * 0.18f * t0 * t0, B - H * t0, X + H * 0.18f * t1 * t1, B - H * t1, H * 0.035f),
                 Hex(k % 2 ? 0x8a5a2b : 0x9d6a36));
        }
        // The crown repeats the trunk's end point at t1 = 1; a change to the lean of 0.18 must be
        // made in both places.
        const float tx = X + H * 0.18f, ty = B - H;
        const float leaves[][2] = {{-1.0f, 0.25f}, {-0.7f, -0.35f}, {0.05f, -0.5f}, {0.75f, -0.3f}, {1.0f, 0.3f}};
        for (const auto& l : leaves) {
            const float ex = tx + l[0] * H * 0.42f, ey = ty + l[1] * H * 0.3f;
            Fill(Polygon({tx, ty - H * 0.03f, (tx + ex) / 2, (ty + ey) / 2 - H * 0.1f, ex, ey, (tx + ex) / 2,
                          (ty + ey) / 2 + H * 0.02f}),
                 Hex(0x2fae4e));
        }
        Fill(Circle(tx, ty + H * 0.03f, H * 0.04f), Hex(0x6b4226));
    }
    void Cactus(float x, float base, float height) {
        const float X = x * s_, B = base * s_, H = height * s_, r = H * 0.09f;
        const Rgba green = Hex(0x3f9e4a);
        Fill(Capsule(X, B, X, B - H, r), green);
        Fill(Union(Capsule(X - r * 2.6f, B - H * 0.55f, X - r * 2.6f, B - H * 0.8f, r * 0.75f),
                   Capsule(X - r * 2.6f, B - H * 0.55f, X, B - H * 0.5f, r * 0.75f)),
             green);
        Fill(Union(Capsule(X + r * 2.4f, B - H * 0.4f, X + r * 2.4f, B - H * 0.68f, r * 0.75f),
                   Capsule(X + r * 2.4f, B - H * 0.4f, X, B - H * 0.35f, r * 0.75f)),
             green);
    }
    /// The white rim and a soft gloss over the top.
    void Frame() {
        // Goes straight to the canvas because the clip would remove the rim. The cut-out has the
        // same inset and radius as `clip_`, so the two must change together. Call this last, or
        // the scene would cover the gloss.
        c_.Fill(Subtract(RoundRect(1, 1, s_ - 1, s_ - 1, 40), RoundRect(9, 9, s_ - 9, s_ - 9, 34)), kWhite);
        Fill(RoundRect(14, 14, s_ - 14, s_ * 0.32f, 26), Hex(0xffffff, 0.14f));
    }

private:
    Canvas& c_;
    // Must stay declared before `clip_`: members are initialised in declaration order, and the
    // clip shape is built from this size.
    float s_;
    Shape clip_;
};

void Desert(Canvas& c) {
    Badge b(c);
    b.Sky(0xff8a3d, 0xffe3a1, 0.62f);
    b.Sun(0.72f, 0.3f, 0.11f, 0xfff4c2);
    b.Hills(0.6f, 0.05f, 4.0f, 1.0f, 0xe9a25b);
    b.Peak(0.22f, 0.42f, 0.16f, 0.62f, 0xd07a3a, 0xb5612a, false);  // a mesa in the haze
    b.Hills(0.7f, 0.04f, 5.0f, 2.5f, 0xf2c46d);
    b.Road(0.6f, 0.18f, 0x7a6a5a);
    b.Cactus(0.2f, 0.86f, 0.22f);
    b.Cactus(0.84f, 0.76f, 0.14f);
    b.Frame();
}

void Beach(Canvas& c) {
    Badge b(c);
    b.Sky(0x2fa8ff, 0xc9f1ff, 0.55f);
    b.Cloud(0.3f, 0.22f, 0.06f);
    b.Sun(0.8f, 0.2f, 0.07f, 0xfffbe0);
    b.Fill(RoundRect(0, b.s() * 0.52f, b.s(), b.s(), 0),
           VerticalGradient(b.s() * 0.52f, b.s() * 0.75f, Hex(0x1b8fd6), Hex(0x52d4f0)));
    // The five wave strokes step right and down, from y 114 to y 142 on 200 pixels. The sand drawn
    // next rises no higher than y 146, so it doesn't bury them.
    for (int i = 0; i < 5; ++i) {
        const float y = b.s() * (0.57f + 0.035f * static_cast<float>(i));
        b.Fill(Capsule(b.s() * (0.1f + 0.17f * static_cast<float>(i)), y, b.s() * (0.2f + 0.17f * static_cast<float>(i)), y, 1.2f),
               Hex(0xffffff, 0.7f));
    }
    b.Hills(0.76f, 0.03f, 3.0f, 0.4f, 0xffe29a);
    b.Road(0.56f, -0.15f, 0x6f7480);
    b.Palm(0.78f, 0.9f, 0.42f);
    b.Palm(0.12f, 0.86f, 0.3f);
    b.Frame();
}

void Jungle(Canvas& c) {
    Badge b(c);
    b.Sky(0x58c7a8, 0xd9ffe0, 0.5f);
    b.Sun(0.25f, 0.22f, 0.07f, 0xfffde0);
    b.Hills(0.45f, 0.06f, 6.0f, 0.2f, 0x3f9e62);
    b.Hills(0.58f, 0.05f, 8.0f, 1.7f, 0x23784a);
    // Broad canopies on both sides of the road.
    for (uint32_t i = 0; i < 9; ++i) {
        // Five trees stand on the left and four on the right, leaving the middle for the road. The
        // unsigned `i - 5` is evaluated only from 5 upwards, so it can't wrap.
        const float x = i < 5 ? 0.05f + 0.07f * static_cast<float>(i) : 0.62f + 0.09f * static_cast<float>(i - 5);
        const float y = 0.62f + 0.08f * Scatter(i, 3);
        const float r = 0.09f + 0.04f * Scatter(i, 5);
        b.Fill(RoundRect(b.s() * (x - 0.012f), b.s() * y, b.s() * (x + 0.012f), b.s() * 0.95f, 1), Hex(0x5a3a20));
        b.Fill(Circle(b.s() * x, b.s() * y, b.s() * r), Hex(i % 2 ? 0x1f8a3f : 0x2fae4e));
        b.Fill(Circle(b.s() * (x - r * 0.3f), b.s() * (y - r * 0.3f), b.s() * r * 0.45f), Hex(0x5fd36a, 0.8f));
    }
    b.Road(0.58f, 0.12f, 0x6b5a48);
    // This strip's surface lies between 0.915 and 0.945, so it hides the trunk ends at 0.95 and
    // the near end of the road.
    b.Hills(0.93f, 0.015f, 9.0f, 0.3f, 0x1d6b3a);
    b.Frame();
}

void Snow(Canvas& c) {
    Badge b(c);
    b.Sky(0x7fb8ff, 0xeaf4ff, 0.55f);
    b.Peak(0.3f, 0.2f, 0.3f, 0.6f, 0xc9d8f0, 0xa9bde0, true);
    b.Peak(0.75f, 0.28f, 0.28f, 0.6f, 0xb8cbeb, 0x95acd6, true);
    b.Hills(0.6f, 0.04f, 5.0f, 0.6f, 0xf4f8ff);
    b.Road(0.58f, -0.16f, 0x8a94a8);
    b.Pine(0.14f, 0.9f, 0.3f, 0x1f6b4a, true);
    b.Pine(0.86f, 0.84f, 0.26f, 0x1f6b4a, true);
    b.Pine(0.7f, 0.66f, 0.12f, 0x2d7d5a, true);
    // Flakes fall over the whole scene, so they come after the trees. Salts 1 and 2 keep x and y
    // unrelated, and one flake in three is larger.
    for (uint32_t i = 0; i < 30; ++i)
        b.Fill(Circle(b.s() * Scatter(i, 1), b.s() * Scatter(i, 2) * 0.95f, i % 3 ? 1.4f : 2.2f), Hex(0xffffff, 0.9f));
    b.Frame();
}

void Mountain(Canvas& c) {
    Badge b(c);
    b.Sky(0x2f7fe8, 0xbfe3ff, 0.55f);
    b.Cloud(0.72f, 0.18f, 0.05f);
    b.Peak(0.2f, 0.28f, 0.26f, 0.62f, 0x8fa0c0, 0x73839f, true);
    b.Peak(0.62f, 0.14f, 0.34f, 0.62f, 0x7d6f66, 0x655850, true);
    b.Peak(0.95f, 0.34f, 0.2f, 0.62f, 0x8a7b70, 0x6f6157, true);
    b.Hills(0.62f, 0.035f, 6.0f, 0.4f, 0x6fcf5a);
    b.Hills(0.76f, 0.03f, 4.0f, 2.1f, 0x4fb44a);
    b.Road(0.6f, 0.2f, 0x6f7480);
    b.Pine(0.12f, 0.88f, 0.2f, 0x236b3a, false);
    b.Pine(0.88f, 0.9f, 0.24f, 0x236b3a, false);
    b.Frame();
}

}  // namespace

std::vector<SpriteDef> EnvironmentPictures() {
    // Pictures must be square, as Badge takes its size from the width alone. Its rim, corner radii
    // and gloss insets are in pixels and don't scale with the size given here.
    return {{"desert", 200, 200, Desert},
            {"beach", 200, 200, Beach},
            {"jungle", 200, 200, Jungle},
            {"snow", 200, 200, Snow},
            {"mountain", 200, 200, Mountain}};
}

}  // namespace spritegen

/*
 * Draws the race and reward sprites from simple shapes: coins, the launch gauge and its needle,
 * tutorial hints, a medal, a flag, a bar and light rays. Each drawing function fills a canvas from
 * back to front, so the order of its fills decides what is visible. The gauge helpers work in
 * angles and radii about a shared hub, and the face takes its band limits, colours and chevron
 * counts from the launch band table. Sprites() pairs the functions with names and pixel sizes.
 */
#include "HudSprites.h"

#include <cmath>
#include <vector>

#include "race/LaunchBands.h"

using namespace spritegen;

namespace hudsprites {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
const Rgba kWhite = Hex(0xffffff);
const Rgba kNavy = Hex(0x1d2b5a);

/// Grows a shape by `by` pixels (rounding its corners).
Shape Grow(Shape s, float by) {
    // A shape is a function that is negative inside its outline, so subtracting `by` moves the
    // edge outwards and a negative `by` shrinks it. The lambda owns its copy of the shape and can
    // outlive the argument.
    return [s = std::move(s), by](float x, float y) { return s(x, y) - by; };
}
Shape Shift(Shape s, float dx, float dy) {
    // Moves the shape by sampling it at the point shifted back; a positive `dy` moves it down.
    return [s = std::move(s), dx, dy](float x, float y) { return s(x - dx, y - dy); };
}

/// A point at `signedDegrees` from straight up (positive to the left, as the
/// needle turns) and `radius` from the hub, in sprite pixels (y down).
void At(float signedDegrees, float radius, float& x, float& y) {
    // At 0 degrees and radius 100 this gives (kHubX, kHubY - 100), and at 90 degrees (kHubX - 100,
    // kHubY).
    x = kHubX - radius * std::sin(signedDegrees * kDeg);
    y = kHubY - radius * std::cos(signedDegrees * kDeg);
}

/// Everything between two angles (signed degrees, either order), out to far beyond the face.
Shape Wedge(float a, float b) {
    // A fan from the hub through 25 points on a 2000 pixel arc. Its straight outer sides lie far
    // beyond the gauge, so callers must cut it with a circle to get a round edge.
    std::vector<float> xy = {kHubX, kHubY};
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        float x, y;
        At(a + (b - a) * static_cast<float>(i) / steps, 2000.0f, x, y);
        xy.push_back(x);
        xy.push_back(y);
    }
    return Polygon(std::move(xy));
}

Shape Sector(float a, float b, float inner, float outer) {
    return Intersect(Wedge(a, b), Subtract(Circle(kHubX, kHubY, outer), Circle(kHubX, kHubY, inner)));
}

/// A chevron pointing away from the hub.
Shape Chevron(float signedDegrees, float radius, float halfWidth, float height, float thickness) {
    float tipX, tipY, baseX, baseY;
    At(signedDegrees, radius + height * 0.5f, tipX, tipY);
    At(signedDegrees, radius - height * 0.5f, baseX, baseY);
    // This unit vector is at right angles to the spoke: at 0 degrees it is (1, 0), so the arms
    // spread evenly to either side of the base, while the tip lies farther out.
    const float tx = std::cos(signedDegrees * kDeg), ty = -std::sin(signedDegrees * kDeg);  // along the arc
    return Union(Capsule(tipX, tipY, baseX + tx * halfWidth, baseY + ty * halfWidth, thickness),
                 Capsule(tipX, tipY, baseX - tx * halfWidth, baseY - ty * halfWidth, thickness));
}

constexpr float kRingInner = 140.0f;
// The frame's radius of 306 leaves a 14 pixel dark margin outside the ring.
constexpr float kRingOuter = 292.0f;
constexpr float kFrameOuter = 306.0f;
constexpr float kChevronFrom = 238.0f;

}  // namespace

void Coin(Canvas& c, bool collected) {
    const float s = static_cast<float>(c.width()), m = s / 2;
    // A darker disc 3.5% lower shows only as a thick lower edge, about 3 pixels on a 96 pixel
    // coin.
    c.Fill(Circle(m, m + s * 0.035f, s * 0.46f), Hex(0xb86e00));
    c.Fill(Circle(m, m, s * 0.46f), VerticalGradient(0, s, Hex(0xffe14d), Hex(0xf5a400)));
    c.Fill(Ring(m, m, s * 0.34f, s * 0.035f), Hex(0xd98a00));
    c.Fill(Star(m, m, s * 0.21f, s * 0.095f, 5), Hex(0xfff3b0));
    c.Fill(Capsule(s * 0.3f, s * 0.22f, s * 0.22f, s * 0.36f, s * 0.03f), Hex(0xffffff, 0.7f));
    if (collected) {
        const Shape tick = Union(Capsule(s * 0.56f, s * 0.74f, s * 0.68f, s * 0.86f, s * 0.05f),
                                 Capsule(s * 0.68f, s * 0.86f, s * 0.92f, s * 0.58f, s * 0.05f));
        // The grown white copy goes first, so it remains as an outline that separates the tick
        // from the gold.
        c.Fill(Grow(tick, s * 0.04f), kWhite);
        c.Fill(tick, Hex(0x25a83a));
    }
}

void GaugeFace(Canvas& c) {
    // The frame reaches a little past the outermost bands on both sides.
    float leftEdge = 0.0f, rightEdge = 0.0f;
    // Finds the outermost angles, left being positive. This relies on `toDegrees` being a band's
    // left end and `fromDegrees` its right one. Both start at zero, so straight up is always
    // within the range.
    for (const launch_bands::Band& band : launch_bands::kBands) {
        leftEdge = std::max(leftEdge, launch_bands::Signed(band.toDegrees));
        rightEdge = std::min(rightEdge, launch_bands::Signed(band.fromDegrees));
    }
    // The wedge narrows to a point at the hub, so a 40 pixel circle is added to give the frame a
    // round foot there.
    const Shape frame = Union(Intersect(Circle(kHubX, kHubY, kFrameOuter), Wedge(leftEdge + 5.0f, rightEdge - 5.0f)),
                              Circle(kHubX, kHubY, 40.0f));
    // Shadow, white outline and face are the same frame in three fills; the first two stay visible
    // only where they reach past the face.
    c.Fill(Shift(Grow(frame, 6.0f), 0.0f, 8.0f), Hex(0x000000, 0.28f));
    c.Fill(Grow(frame, 6.0f), kWhite);
    c.Fill(frame, VerticalGradient(kHubY - kFrameOuter, kHubY, Hex(0x2c3f86), Hex(0x172150)));

    // The centre band first, then every band of the table over it, so that each
    // angle shows the colour of the value the game reads there.
    c.Fill(Sector(leftEdge, rightEdge, kRingInner, kRingOuter), Hex(launch_bands::ColourOf(launch_bands::kCentreValue)));
    for (const launch_bands::Band& band : launch_bands::kBands) {
        c.Fill(Sector(launch_bands::Signed(band.fromDegrees), launch_bands::Signed(band.toDegrees), kRingInner,
                      kRingOuter),
               Hex(launch_bands::ColourOf(band.value)));
    }
    // A glossy rim along the outside of the ring.
    c.Fill(Sector(leftEdge, rightEdge, kRingOuter - 12.0f, kRingOuter), Hex(0xffffff, 0.28f));
    c.Fill(Sector(leftEdge, rightEdge, kRingInner, kRingInner + 6.0f), Hex(0x000000, 0.18f));

    // Thin dark seams on the band edges.
    for (const launch_bands::Band& band : launch_bands::kBands) {
        for (float edge : {band.fromDegrees, band.toDegrees}) {
            float x0, y0, x1, y1;
            At(launch_bands::Signed(edge), kRingInner, x0, y0);
            At(launch_bands::Signed(edge), kRingOuter, x1, y1);
            c.Fill(Capsule(x0, y0, x1, y1, 1.6f), Hex(0x172150, 0.85f));
        }
    }

    // Launch strength: one chevron for the weakest band, four for the strongest,
    // stacked outwards along the middle of each band.
    auto chevrons = [&c](float fromSigned, float toSigned, int value) {
        const float middle = (fromSigned + toSigned) * 0.5f;
        // A lower value means a stronger launch: value 1 gives four chevrons, value 4 gives one,
        // and 5 or more gives none.
        const int count = 5 - value;
        for (int i = 0; i < count; ++i) {
            // Rows are 13 pixels apart from radius 244. The fourth is at 283 with its tip at 288,
            // just inside the ring's edge at 292, so there is no room for a fifth.
            const float r = kChevronFrom + 6.0f + 13.0f * static_cast<float>(i);
            c.Fill(Grow(Chevron(middle, r, 12.0f, 10.0f, 2.8f), 2.0f), Hex(0x172150, 0.35f));
            c.Fill(Chevron(middle, r, 12.0f, 10.0f, 2.8f), kWhite);
        }
    };
    // The centre band is drawn apart from the table, so its limits are typed in here and don't
    // follow changes to the table. They put the chevrons at -1 degree, slightly right of straight
    // up.
    chevrons(-7.0f, 5.0f, launch_bands::kCentreValue);
    for (const launch_bands::Band& band : launch_bands::kBands) {
        chevrons(launch_bands::Signed(band.fromDegrees), launch_bands::Signed(band.toDegrees), band.value);
    }

    // Tick marks inside the ring, every 5 degrees, longer every 10.
    for (int a = static_cast<int>(rightEdge); a <= static_cast<int>(leftEdge); a += 5) {
        float x0, y0, x1, y1;
        const float inner = a % 10 == 0 ? kRingInner - 24.0f : kRingInner - 16.0f;
        At(static_cast<float>(a), inner, x0, y0);
        At(static_cast<float>(a), kRingInner - 8.0f, x1, y1);
        c.Fill(Capsule(x0, y0, x1, y1, 2.2f), Hex(0xffffff, 0.7f));
    }
    // The hub the needle turns about.
    c.Fill(Circle(kHubX, kHubY, 30.0f), kWhite);
    c.Fill(Circle(kHubX, kHubY, 22.0f), Hex(0x172150));
}

void GaugeNeedle(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // `kNeedleHubY` is measured up from the bottom of the sprite, while everything below counts y
    // from the top.
    const float cx = w * 0.5f, hubY = h - kNeedleHubY;
    // A kite with its tip at y 4, widest 30 pixels above the hub; its tail ends inside the hub
    // circle. The 3.5 pixel outline just fits above the tip, so a larger one would be cut off.
    const Shape blade = Union(Polygon({cx, 4.0f, cx + 11.0f, hubY - 30.0f, cx, hubY + 6.0f, cx - 11.0f, hubY - 30.0f}),
                              Circle(cx, hubY, 18.0f));
    c.Fill(Grow(blade, 3.5f), kWhite);
    c.Fill(blade, VerticalGradient(0.0f, hubY, Hex(0x2b3b7a), Hex(0x111a3d)));
    c.Fill(Polygon({cx, 12.0f, cx + 3.0f, hubY - 40.0f, cx - 3.0f, hubY - 40.0f}), Hex(0xff4d4d));
    c.Fill(Circle(cx, hubY, 9.0f), Hex(0xffd23f));
}

void TutorialHand(Canvas& c) {
    // A cartoon glove: index finger up, the other fingers curled, thumb to the left.
    const float s = static_cast<float>(c.width()) / 160.0f;
    // Coordinates are on a 160 by 200 grid. The scale comes from the width and serves both axes,
    // so another size must keep that ratio.
    auto X = [s](float v) { return v * s; };
    const Shape finger = Capsule(X(70), X(22), X(70), X(110), X(15));
    const Shape palm = RoundRect(X(44), X(92), X(132), X(176), X(26));
    const Shape knuckles = Union(Union(Capsule(X(92), X(96), X(92), X(112), X(13)), Capsule(X(116), X(102), X(116), X(118), X(12))),
                                 Capsule(X(136), X(112), X(134), X(128), X(10)));
    const Shape thumb = Capsule(X(30), X(124), X(54), X(146), X(13));
    const Shape cuff = RoundRect(X(52), X(168), X(128), X(196), X(8));
    const Shape glove = Union(Union(Union(finger, palm), knuckles), thumb);
    // Glove and cuff are joined for the shadow and outline, so one line runs around both and none
    // is drawn between them.
    c.Fill(Shift(Grow(Union(glove, cuff), X(6)), 0, X(5)), Hex(0x000000, 0.25f));
    c.Fill(Grow(Union(glove, cuff), X(6)), kNavy);
    c.Fill(glove, VerticalGradient(0, X(180), kWhite, Hex(0xdfe6f5)));
    // The cuff comes after the glove because they overlap between y 168 and 176.
    c.Fill(cuff, Hex(0xff8a1f));
    c.Fill(Capsule(X(84), X(112), X(84), X(124), X(1.8f)), Hex(0x9aa3b5));
    c.Fill(Capsule(X(106), X(116), X(106), X(128), X(1.8f)), Hex(0x9aa3b5));
    c.Fill(Capsule(X(64), X(34), X(64), X(58), X(3.5f)), Hex(0xffffff, 0.9f));
}

void SteerArrows(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height()), m = h * 0.5f;
    // The shaft starts at half the height while the heads reach to 0.62 of it, so the parts
    // overlap and merge into one double arrow.
    const Shape arrows = Union(Union(Polygon({6, m, h * 0.62f, 8, h * 0.62f, h - 8}),
                                     Polygon({w - 6, m, w - h * 0.62f, 8, w - h * 0.62f, h - 8})),
                               RoundRect(h * 0.5f, m - h * 0.16f, w - h * 0.5f, m + h * 0.16f, 4));
    c.Fill(Grow(Shift(arrows, 0, 0), 0.0f), kWhite);
    // Shrinking the yellow copy by 5 pixels leaves the white as a border without needing room
    // outside the arrows.
    c.Fill(Grow(arrows, -5.0f), Hex(0xffd23f));
}

void TouchRing(Canvas& c) {
    const float s = static_cast<float>(c.width()), m = s * 0.5f;
    c.Fill(Ring(m, m, s * 0.42f, s * 0.05f), kWhite);
    c.Fill(Ring(m, m, s * 0.26f, s * 0.03f), Hex(0xffffff, 0.6f));
}

void Medal(Canvas& c) {
    const float s = static_cast<float>(c.width());
    c.Fill(Polygon({s * 0.3f, 0, s * 0.48f, 0, s * 0.58f, s * 0.5f, s * 0.4f, s * 0.5f}), Hex(0x2a6fe0));
    c.Fill(Polygon({s * 0.52f, 0, s * 0.7f, 0, s * 0.6f, s * 0.5f, s * 0.42f, s * 0.5f}), Hex(0x4fa3ff));
    // Covers the lower ends of the ribbons, which reach to 0.5 while the disc begins at 0.34. It
    // sits 1% lower than the lighter disc, so the rim is about 1 pixel thick at the top and 4 at
    // the bottom at size 128.
    c.Fill(Circle(s * 0.5f, s * 0.64f, s * 0.3f), Hex(0x6b7283));
    c.Fill(Circle(s * 0.5f, s * 0.63f, s * 0.28f), VerticalGradient(s * 0.35f, s * 0.9f, Hex(0xe3f0ff), Hex(0x8fb4e6)));
    c.Fill(Ring(s * 0.5f, s * 0.63f, s * 0.21f, s * 0.02f), Hex(0x6f93c9));
    c.Fill(Star(s * 0.5f, s * 0.64f, s * 0.14f, s * 0.065f, 5), kWhite);
}

void FinishFlag(Canvas& c) {
    const float s = static_cast<float>(c.width());
    c.Fill(Capsule(s * 0.2f, s * 0.1f, s * 0.2f, s * 0.92f, s * 0.045f), Hex(0x6b7283));
    const float x0 = s * 0.24f, y0 = s * 0.12f, cell = s * 0.13f;
    c.Fill(RoundRect(x0 - 2, y0 - 2, x0 + cell * 5 + 2, y0 + cell * 4 + 2, 4), kNavy);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            const float x = x0 + cell * static_cast<float>(col), y = y0 + cell * static_cast<float>(row);
            // Even sums of row and column are white, so the top left cell is white and neighbours
            // alternate.
            c.Fill(RoundRect(x, y, x + cell, y + cell, 0), (row + col) % 2 ? kNavy : kWhite);
        }
    }
}

void RowBar(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Fill(RoundRect(1, 1, w - 1, h - 1, 18), kWhite);
}

void Rays(Canvas& c) {
    const float s = static_cast<float>(c.width()), m = s * 0.5f;
    const int rays = 12;
    for (int i = 0; i < rays; ++i) {
        // Each ray spans 15 degrees and is followed by an equal gap, since the twelve starts are
        // 30 degrees apart.
        const float a0 = 2 * kPi * static_cast<float>(i) / rays, a1 = a0 + kPi / rays;
        const Shape ray = Polygon({m, m, m + m * 1.5f * std::cos(a0), m + m * 1.5f * std::sin(a0),
                                   m + m * 1.5f * std::cos(a1), m + m * 1.5f * std::sin(a1)});
        // The ray's corners lie at 1.5 times the radius, so its straight outer side is beyond the
        // circle and the circle alone forms the edge. Opacity falls from 0.9 at the centre to zero
        // at 90% of the radius; the lower limit keeps it from going negative beyond that.
        c.Fill(Intersect(ray, Circle(m, m, m - 2)), [m](float x, float y) {
            const float d = std::hypot(x - m, y - m) / m;
            return Hex(0xffffff, std::max(0.0f, 0.9f - d));
        });
    }
}

std::vector<Sprite> Sprites() {
    std::vector<Sprite> out;
    out.push_back({"coin", 96, 96, [](Canvas& c) { Coin(c, false); }});
    out.push_back({"gauge_face", kFaceWidth, kFaceHeight, GaugeFace});
    out.push_back({"gauge_needle", kNeedleWidth, kNeedleHeight, GaugeNeedle});
    out.push_back({"coin_collected", 96, 96, [](Canvas& c) { Coin(c, true); }});
    out.push_back({"tutorial_hand", 160, 200, TutorialHand});
    out.push_back({"steer_arrows", 256, 96, SteerArrows});
    out.push_back({"touch_ring", 128, 128, TouchRing});
    out.push_back({"trophy_medal", 128, 128, Medal});
    out.push_back({"rays", 256, 256, Rays});
    Sprite row{"row_bar", 96, 48, RowBar};
    // The corners of RowBar take up 19 pixels, a 1 pixel inset plus a radius of 18, so a border of
    // 20 holds them whole. Raise it if that radius grows.
    row.border[0] = row.border[1] = row.border[2] = row.border[3] = 20;
    out.push_back(row);
    out.push_back({"reward_coin", 96, 96, [](Canvas& c) { Coin(c, false); }});
    out.push_back({"finish_flag", 96, 96, FinishFlag});
    return out;
}

}  // namespace hudsprites

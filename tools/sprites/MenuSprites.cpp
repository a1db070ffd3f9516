// Sprites of the main menu, the shop and the dialogs.
#include "MenuSprites.h"

#include <cmath>

namespace spritegen {
namespace {

constexpr float kPi = 3.14159265f;
// Hex works from its arguments alone, so this global gets the right value whichever source file is
// initialised first.
const Rgba kWhite = Hex(0xffffff);

// Puts the same inset on all four sides. The inset has to reach past the rounded corners, or they
// would stretch with the middle: a card's outer arc ends 31 pixels in, well inside its inset of
// 48.
SpriteDef Sliced(std::string name, int w, int h, int border, std::function<void(Canvas&)> draw) {
    SpriteDef d{std::move(name), w, h, std::move(draw)};
    for (int& b : d.border) b = border;
    return d;
}

// A shop item card: a rim, a face with a soft top light and a darker bottom lip.
void Card(Canvas& c, uint32_t rim, uint32_t faceTop, uint32_t faceBottom, float rimWidth) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The shadow ends three pixels below the rim, so just a thin strip of it shows. Later fills go
    // over earlier ones, which makes the order of these calls matter.
    c.Fill(RoundRect(1, 3, w - 1, h - 1, 30), Hex(0x000000, 0.25f));  // drop shadow
    c.Fill(RoundRect(1, 1, w - 1, h - 4, 30), Hex(rim));
    // The radius shrinks by the rim width so that both arcs share a centre and the rim stays
    // equally thick round the corners. With a rim of 6 the face starts at 7 with radius 24 and the
    // rim at 1 with radius 30, both centred at 31.
    c.Fill(RoundRect(1 + rimWidth, 1 + rimWidth, w - 1 - rimWidth, h - 4 - rimWidth, 30 - rimWidth),
           VerticalGradient(rimWidth, h - rimWidth, Hex(faceTop), Hex(faceBottom)));
    c.Fill(RoundRect(rimWidth + 8, rimWidth + 5, w - rimWidth - 8, rimWidth + 20, 8), Hex(0xffffff, 0.35f));
}

void CheckBadge(Canvas& c) {
    const float s = static_cast<float>(c.width()), m = s / 2;
    c.Fill(Circle(m, m + 2, s * 0.46f), Hex(0x0f6b25));
    // The white disc is wider than the green one by 0.08 of the width, which leaves a rim of about
    // 5.8 pixels on a 72-pixel badge.
    c.Fill(Circle(m, m, s * 0.46f), kWhite);
    c.Fill(Circle(m, m, s * 0.38f), VerticalGradient(0, s, Hex(0x6cf07a), Hex(0x1fa83c)));
    // The two strokes share the point at 0.44, 0.66, so their round ends merge into one elbow.
    c.Fill(Union(Capsule(s * 0.3f, s * 0.52f, s * 0.44f, s * 0.66f, s * 0.065f),
                 Capsule(s * 0.44f, s * 0.66f, s * 0.7f, s * 0.36f, s * 0.065f)),
           kWhite);
}

// A glossy blob of paint; white so that the image colour gives the paint.
void Swatch(Canvas& c) {
    const float s = static_cast<float>(c.width()), m = s / 2, r = s * 0.44f;
    c.Fill(Circle(m, m + 3, r), Hex(0x000000, 0.3f));
    c.Fill(Circle(m, m, r), [=](float x, float y) {
        // Lit from the top left: a white core fading to a grey rim.
        const float d = std::hypot(x - m * 0.8f, y - m * 0.75f) / (r * 1.6f);
        // Squaring the distance keeps the core broad and moves most of the fade outwards. At 128
        // pixels the middle of the blob is about 20.5 pixels from the light, so d is 0.23 and the
        // mix just 7% grey; the far lower right edge reaches full grey.
        return Mix(kWhite, Hex(0x9a9a9a), std::fmin(1.0f, d * d * 1.4f));
    });
    c.Fill(Ring(m, m, r - 2, 2.0f), Hex(0x000000, 0.25f));
    // The polygon keeps only the upper left part of the ring, which leaves a curved glint on the
    // lit side.
    c.Fill(Intersect(Ring(m, m, r * 0.7f, s * 0.05f), Polygon({0, 0, m, 0, m * 0.55f, m * 0.9f, 0, m})),
           Hex(0xffffff, 0.85f));
    c.Fill(Circle(m * 0.62f, m * 0.62f, s * 0.05f), Hex(0xffffff, 0.9f));
}

void SwitchKnob(Canvas& c) {
    const float s = static_cast<float>(c.width()), m = s / 2;
    c.Fill(Circle(m, m + 3, s * 0.44f), Hex(0x000000, 0.3f));
    c.Fill(Circle(m, m, s * 0.44f), VerticalGradient(0, s, Hex(0xffffff), Hex(0xdfe4ee)));
    c.Fill(Ring(m, m, s * 0.43f, 1.0f), Hex(0x9aa3b5, 0.8f));
}

void Pill(Canvas& c, uint32_t rgb, float alpha) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The radius equals half the height of the inset shape, so the ends are half circles: a height
    // of 60 gives a shape from 1 to 59 and a radius of 29.
    c.Fill(RoundRect(1, 1, w - 1, h - 1, h / 2 - 1), Hex(rgb, alpha));
}

void Ribbon(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Fill(RoundRect(1, 6, w - 1, h - 1, 12), Hex(0x8f1020));
    // The face stops six pixels above the dark layer's bottom edge, and that strip reads as the
    // ribbon's thickness.
    c.Fill(RoundRect(1, 1, w - 1, h - 7, 12), VerticalGradient(0, h, Hex(0xff5a5a), Hex(0xd61e35)));
    c.Fill(RoundRect(8, 5, w - 8, h * 0.4f, 8), Hex(0xffffff, 0.22f));
}

// Light rays behind the car preview; white, faded towards the rim.
void Rays(Canvas& c) {
    const float s = static_cast<float>(c.width()), m = s / 2;
    const int n = 14;
    // A circle of radius 0 covers no area; it just gives the loop a shape to start its unions
    // from.
    Shape rays = Circle(m, m, 0);
    for (int i = 0; i < n; ++i) {
        // Each ray takes half of its 360/14 degree step, so rays and gaps are equally wide, about
        // 12.9 degrees.
        const float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = a0 + kPi / n;
        rays = Union(rays, Polygon({m, m, m + s * std::cos(a0), m + s * std::sin(a0), m + s * std::cos(a1),
                                    m + s * std::sin(a1)}));
    }
    // The ray polygons run far past the canvas edge, and the circle trims them to a round outline.
    // Alpha falls in a straight line from the middle, so halfway out it is 0.275.
    c.Fill(Intersect(rays, Circle(m, m, m - 1)), [=](float x, float y) {
        const float d = std::hypot(x - m, y - m) / m;
        return Hex(0xffffff, 0.55f * std::fmax(0.0f, 1.0f - d));
    });
    // A second glow hides the point where the rays meet. Its squared falloff stays bright longer
    // and still reaches zero at its own edge, so no outline shows.
    c.Fill(Circle(m, m, m * 0.45f), [=](float x, float y) {
        const float d = std::hypot(x - m, y - m) / (m * 0.45f);
        return Hex(0xffffff, 0.45f * std::fmax(0.0f, 1.0f - d * d));
    });
}

void Pip(Canvas& c, bool full) {
    const float s = static_cast<float>(c.width()), m = s / 2;
    c.Fill(Circle(m, m + 2, s * 0.42f), Hex(0x000000, 0.25f));
    if (full) {
        c.Fill(Circle(m, m, s * 0.42f), kWhite);
        c.Fill(Circle(m, m, s * 0.3f), VerticalGradient(0, s, Hex(0xffffff), Hex(0xd8d8d8)));
        c.Fill(Circle(m * 0.8f, m * 0.75f, s * 0.08f), Hex(0xffffff));
    } else {
        c.Fill(Circle(m, m, s * 0.42f), Hex(0xffffff, 0.35f));
        // The ring spans 0.30 to 0.42 of the width, so its outer edge meets that of the faint
        // disc.
        c.Fill(Ring(m, m, s * 0.36f, s * 0.06f), kWhite);
    }
}

// A light dialog panel: dark rim, white face cooling to pale blue.
void DialogPanel(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Fill(RoundRect(1, 6, w - 1, h - 1, 44), Hex(0x000000, 0.3f));
    c.Fill(RoundRect(1, 1, w - 1, h - 6, 44), Hex(0x1d2b5a));
    c.Fill(RoundRect(8, 8, w - 8, h - 13, 38), VerticalGradient(0, h, Hex(0xffffff), Hex(0xdfe8ff)));
}

// An orange title banner.
void Banner(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Fill(RoundRect(1, 7, w - 1, h - 1, 26), Hex(0xb85500));
    c.Fill(RoundRect(1, 1, w - 1, h - 8, 26), VerticalGradient(0, h, Hex(0xffc14d), Hex(0xff8a1f)));
    c.Fill(RoundRect(10, 6, w - 10, h * 0.4f, 16), Hex(0xffffff, 0.25f));
}

// A round icon button face (white, tinted by the button's image colour).
void RoundButton(Canvas& c) {
    const float s = static_cast<float>(c.width()), m = s / 2;
    c.Fill(Circle(m, m + 5, s * 0.46f), Hex(0x000000, 0.35f));
    c.Fill(Circle(m, m, s * 0.46f), VerticalGradient(0, s, Hex(0xffffff), Hex(0xc8c8c8)));
    // The intersection cuts a smaller disc off at 45% of the height, which gives a gloss with a
    // flat lower edge.
    c.Fill(Intersect(Circle(m, m, s * 0.4f), RoundRect(0, 0, s, s * 0.45f, 0)), Hex(0xffffff, 0.35f));
}

// Two joined quavers, white like the UI atlas's icons.
void MusicIcon(Canvas& c) {
    const float s = static_cast<float>(c.width());
    const Rgba white = kWhite;
    c.Fill(Circle(s * 0.3f, s * 0.74f, s * 0.12f), white);
    c.Fill(Circle(s * 0.7f, s * 0.66f, s * 0.12f), white);
    c.Fill(Capsule(s * 0.4f, s * 0.74f, s * 0.4f, s * 0.22f, s * 0.035f), white);
    c.Fill(Capsule(s * 0.8f, s * 0.66f, s * 0.8f, s * 0.14f, s * 0.035f), white);
    // The slanted beam goes on last and covers the round tops of both stems.
    c.Fill(Polygon({s * 0.37f, s * 0.16f, s * 0.83f, s * 0.06f, s * 0.83f, s * 0.2f, s * 0.37f, s * 0.3f}), white);
}

}  // namespace

// Nothing is painted here: each entry carries a function that runs when the atlas is written.
// Pictures with stretchable middles go through Sliced, the others keep zero borders.
std::vector<SpriteDef> MenuSprites() {
    std::vector<SpriteDef> out;
    out.push_back(Sliced("item_owned", 160, 160, 48,
                         [](Canvas& c) { Card(c, 0x2a3f9e, 0xffffff, 0xcfdcff, 6); }));
    out.push_back(Sliced("item_used", 160, 160, 48,
                         [](Canvas& c) { Card(c, 0x18a83a, 0xf0fff0, 0xa6f0b0, 10); }));
    out.push_back(Sliced("item_locked", 160, 160, 48,
                         [](Canvas& c) { Card(c, 0x141d3d, 0x4a5b8f, 0x2b3766, 6); }));
    out.push_back(Sliced("item_highlight", 160, 160, 48,
                         [](Canvas& c) { Card(c, 0xff6a00, 0xfff3a0, 0xffb43d, 10); }));
    out.push_back({"badge_check", 72, 72, CheckBadge});
    out.push_back({"swatch", 128, 128, Swatch});
    out.push_back(Sliced("switch_track", 112, 60, 28, [](Canvas& c) { Pill(c, 0xffffff, 1.0f); }));
    out.push_back({"switch_knob", 60, 60, SwitchKnob});
    out.push_back(Sliced("pill", 96, 64, 30, [](Canvas& c) { Pill(c, 0x0b1236, 0.55f); }));
    out.push_back(Sliced("ribbon", 128, 64, 28, Ribbon));
    out.push_back({"rays", 256, 256, Rays});
    out.push_back({"pip_full", 48, 48, [](Canvas& c) { Pip(c, true); }});
    out.push_back({"pip_empty", 48, 48, [](Canvas& c) { Pip(c, false); }});
    out.push_back(Sliced("dialog", 160, 160, 56, DialogPanel));
    out.push_back(Sliced("banner", 128, 96, 40, Banner));
    out.push_back({"button_round", 112, 112, RoundButton});
    out.push_back({"icon_music", 96, 96, MusicIcon});
    // A shade for behind the menu's labels: opaque at the top, clear at the bottom.
    out.push_back({"fade", 16, 256, [](Canvas& c) {
                       // The rectangle overshoots the canvas by a pixel on each side, so edge
                       // pixels get full coverage and alpha depends on the paint alone.
                       c.Fill(RoundRect(-1, -1, 17, 257, 0), [](float, float y) {
                           const float t = y / 256.0f;
                           // The square makes the shade drop quickly below the top: halfway down
                           // alpha is 0.25, not 0.5.
                           return Hex(0xffffff, (1.0f - t) * (1.0f - t));
                       });
                   }});
    return out;
}

}  // namespace spritegen

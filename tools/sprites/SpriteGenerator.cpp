// Draws the game's sprite atlases with code and writes each as a PNG plus an index
// (name x y width height [left bottom right top]) that the game loads by path.
//   sprite_generator OUTPUT_DIR
#include <stb/stb_image_write.h>

#include "../common/ShelfPack.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "HudSprites.h"
#include "MenuSprites.h"
#include "SpriteCanvas.h"

using namespace spritegen;

namespace {

constexpr float kPi = 3.14159265f;

// The common form into which the UI, menu, environment, car and HUD pictures are brought before
// WriteAtlas packs them. Size and border are in pixels.
struct Entry {
    std::string name;
    int width;
    int height;
    std::function<void(Canvas&)> draw;
    int border[4] = {0, 0, 0, 0};  // left bottom right top
};

// Shelf packing into the smallest sheet of at most size x size, with padding against bleeding.
bool WriteAtlas(const std::string& directory, const std::string& name, int size, std::vector<Entry> entries) {
    constexpr int kPad = 3;
    std::ofstream index(directory + "/" + name + ".atlas");
    index << "# generated: name x y width height [left bottom right top]\n";
    // The sizes go in the same order as the entries, because the packer's results are matched back
    // by position.
    std::vector<std::pair<int, int>> sizes;
    for (const Entry& e : entries) sizes.emplace_back(e.width, e.height);
    const atlaspack::Sheet packing = atlaspack::TightShelfPack(sizes, size, kPad);
    // A value of 0 or more is the position of a picture that found no place. Nothing is drawn in
    // that case, and main stops at this atlas.
    if (packing.firstMisfit >= 0) {
        std::fprintf(stderr, "sprite_generator: %s does not fit the %s atlas\n",
                     entries[static_cast<size_t>(packing.firstMisfit)].name.c_str(), name.c_str());
        return false;
    }
    const int sheetWidth = packing.width, sheetHeight = packing.height;
    // Starts as clear black, which stays in the padding and wherever no picture lands.
    std::vector<uint8_t> atlas(static_cast<size_t>(sheetWidth) * static_cast<size_t>(sheetHeight) * 4, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const auto [x, y] = packing.places[i];
        // Each picture gets a canvas of its own size, so a shape that runs past the edge is cut
        // there and cannot spill onto its neighbours in the sheet.
        Canvas canvas(e.width, e.height);
        e.draw(canvas);
        const std::vector<uint8_t> px = canvas.Pixels();
        for (int row = 0; row < e.height; ++row) {
            // Copies row by row because the sheet is wider than the picture: the source advances
            // by e.width pixels a row, the target by sheetWidth. The factor 4 is the bytes of one
            // RGBA pixel.
            std::copy_n(px.data() + static_cast<size_t>(row * e.width) * 4, static_cast<size_t>(e.width) * 4,
                        atlas.data() + (static_cast<size_t>(y + row) * static_cast<size_t>(sheetWidth) + static_cast<size_t>(x)) * 4);
        }
        // Lines follow the order of the entries, not their place in the sheet, so position in the
        // list is a stable index for users that pick sprites by number.
        index << e.name << ' ' << x << ' ' << y << ' ' << e.width << ' ' << e.height;
        // The four border numbers appear only when at least one is set, so a line has either five
        // fields or nine.
        if (e.border[0] || e.border[1] || e.border[2] || e.border[3])
            index << ' ' << e.border[0] << ' ' << e.border[1] << ' ' << e.border[2] << ' ' << e.border[3];
        index << '\n';
    }
    const std::string png = directory + "/" + name + ".png";
    // The last argument is the length of a row in bytes, and a result of 0 means failure.
    if (!stbi_write_png(png.c_str(), sheetWidth, sheetHeight, 4, atlas.data(), sheetWidth * 4)) {
        std::fprintf(stderr, "sprite_generator: cannot write %s\n", png.c_str());
        return false;
    }
    // A failed open or write leaves the stream in its error state, and later writes do not clear
    // it, so this one check also reports problems from the lines above.
    return static_cast<bool>(index);
}

const Rgba kWhite = Hex(0xffffff);
const Rgba kShadow = Hex(0x000000, 0.25f);

// ---- UI pieces -------------------------------------------------------------

void Coin(Canvas& c) {
    // Measures are fractions of the width, so the picture scales with a square canvas. At 96
    // pixels the dark disc sits 2.9 pixels lower and ends at about 95, just inside the canvas.
    const float s = static_cast<float>(c.width()), m = s / 2;
    c.Fill(Circle(m, m + s * 0.03f, s * 0.46f), Hex(0xb86e00));
    c.Fill(Circle(m, m, s * 0.46f), VerticalGradient(0, s, Hex(0xffe14d), Hex(0xf5a400)));
    c.Fill(Ring(m, m, s * 0.34f, s * 0.035f), Hex(0xd98a00));
    c.Fill(Star(m, m, s * 0.22f, s * 0.1f, 5), Hex(0xfff3b0));
    c.Fill(Capsule(s * 0.3f, s * 0.22f, s * 0.22f, s * 0.36f, s * 0.03f), Hex(0xffffff, 0.7f));
}

// Draws one cup in two colours, so the gold, silver and bronze trophies differ just in the
// arguments. The parts overlap on purpose, and their order decides which one is in front.
void Trophy(Canvas& c, uint32_t light, uint32_t dark) {
    const float s = static_cast<float>(c.width());
    const Rgba a = Hex(light), b = Hex(dark);
    const Paint metal = VerticalGradient(0, s, a, b);
    // The handles are whole rings; the bowl painted afterwards hides their inner halves.
    c.Fill(Ring(s * 0.22f, s * 0.33f, s * 0.12f, s * 0.035f), b);  // handles
    c.Fill(Ring(s * 0.78f, s * 0.33f, s * 0.12f, s * 0.035f), b);
    // The bowl is a disc cut off above 0.12 of the height and joined to a flat lip. The disc's
    // half width of 0.32 around 0.5 gives 0.18 to 0.82, the same span as the lip.
    c.Fill(Union(Intersect(Circle(s * 0.5f, s * 0.2f, s * 0.32f), RoundRect(0, s * 0.12f, s, s, 0)),
                 RoundRect(s * 0.18f, s * 0.1f, s * 0.82f, s * 0.22f, s * 0.03f)),
           metal);                                                                      // bowl
    c.Fill(RoundRect(s * 0.45f, s * 0.5f, s * 0.55f, s * 0.72f, 2), b);                 // stem
    c.Fill(RoundRect(s * 0.3f, s * 0.72f, s * 0.7f, s * 0.8f, s * 0.02f), metal);      // collar
    c.Fill(RoundRect(s * 0.24f, s * 0.8f, s * 0.76f, s * 0.94f, s * 0.03f), b);        // base
    c.Fill(Star(s * 0.5f, s * 0.3f, s * 0.11f, s * 0.05f, 5), Hex(0xffffff, 0.85f));
    c.Fill(Capsule(s * 0.3f, s * 0.18f, s * 0.33f, s * 0.36f, s * 0.025f), Hex(0xffffff, 0.5f));
}

void Lock(Canvas& c) {
    const float s = static_cast<float>(c.width());
    // Keeps the upper part of a ring as the shackle. Its middle line meets the sides at 0.5 minus
    // and plus 0.2, which is where the two legs below stand, at 0.3 and 0.7.
    c.Fill(Intersect(Ring(s * 0.5f, s * 0.4f, s * 0.2f, s * 0.06f), RoundRect(0, 0, s, s * 0.45f, 0)), Hex(0x9aa3b5));
    c.Fill(RoundRect(s * 0.26f, s * 0.4f, s * 0.74f, s * 0.45f, 0), Hex(0x9aa3b5));
    c.Fill(Union(Capsule(s * 0.3f, s * 0.4f, s * 0.3f, s * 0.44f, s * 0.06f),
                 Capsule(s * 0.7f, s * 0.4f, s * 0.7f, s * 0.44f, s * 0.06f)),
           Hex(0x9aa3b5));
    // Painted after the shackle so that the body covers the lower ends of the legs.
    c.Fill(RoundRect(s * 0.16f, s * 0.44f, s * 0.84f, s * 0.92f, s * 0.1f),
           VerticalGradient(s * 0.44f, s * 0.92f, Hex(0xffc93c), Hex(0xf08c00)));
    // The keyhole is a disc joined to a wedge that widens from 0.08 to 0.14 of the width towards
    // the bottom.
    c.Fill(Union(Circle(s * 0.5f, s * 0.62f, s * 0.07f), Polygon({s * 0.46f, s * 0.64f, s * 0.54f, s * 0.64f,
                                                                  s * 0.57f, s * 0.8f, s * 0.43f, s * 0.8f})),
           Hex(0x7a4200));
}

void Button(Canvas& c, uint32_t top, uint32_t bottom, uint32_t edge) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The edge colour shows as a six-pixel lip under the face, which ends at h - 7 while this
    // layer goes on to h - 1.
    c.Fill(RoundRect(2, 6, w - 2, h - 1, 26), Hex(edge));
    c.Fill(RoundRect(2, 1, w - 2, h - 7, 26), VerticalGradient(0, h, Hex(top), Hex(bottom)));
    c.Fill(RoundRect(10, 6, w - 10, h * 0.42f, 18), Hex(0xffffff, 0.18f));
}

void Panel(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Fill(RoundRect(1, 1, w - 1, h - 1, 30), Hex(0x1d2b5a));
    // Both layers have their corner arcs centred 31 pixels in (1 + 30 and 7 + 24), so the rim is
    // six pixels thick round the corners too.
    c.Fill(RoundRect(7, 7, w - 7, h - 7, 24), VerticalGradient(0, h, Hex(0x3a5bd9), Hex(0x2a3f9e)));
}

void Bar(Canvas& c, uint32_t color) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.Fill(RoundRect(1, 1, w - 1, h - 1, h / 2 - 1), Hex(color));
    // RoundRect cuts the radius down here: at a height of 32 the gloss is 10.4 pixels high, so the
    // requested 8 becomes 5.2 and the ends are fully round.
    c.Fill(RoundRect(5, 4, w - 5, h * 0.45f, h / 4), Hex(0xffffff, 0.3f));
}

void Pip(Canvas& c, bool on) {
    const float s = static_cast<float>(c.width()), m = s / 2;
    c.Fill(Circle(m, m, s * 0.44f), on ? Hex(0xffffff) : Hex(0xffffff, 0.35f));
    // The yellow centre marks the lit state; the unlit pip is only the faint white disc.
    if (on) c.Fill(Circle(m, m, s * 0.26f), Hex(0xffd23f));
}

// White icons (tinted by the widget colour), drawn in a 96-pixel box.
void Icon(Canvas& c, const std::string& kind) {
    // Each kind has its own branch below, and a name that matches none leaves the canvas clear
    // without an error. A new icon therefore needs a branch here and its name in main's list.
    const float s = static_cast<float>(c.width());
    // Scales fractions of the box to pixels, so 0.5 in a 96-pixel box becomes 48.
    auto P = [s](std::initializer_list<float> fractions) {
        std::vector<float> v;
        for (float f : fractions) v.push_back(f * s);
        return Polygon(v);
    };
    if (kind == "play") {
        c.Fill(P({0.3f, 0.18f, 0.82f, 0.5f, 0.3f, 0.82f}), kWhite);
    } else if (kind == "pause") {
        c.Fill(Union(RoundRect(s * 0.24f, s * 0.18f, s * 0.42f, s * 0.82f, 5), RoundRect(s * 0.58f, s * 0.18f, s * 0.76f, s * 0.82f, 5)), kWhite);
    } else if (kind == "home") {
        c.Fill(Union(P({0.5f, 0.12f, 0.9f, 0.5f, 0.1f, 0.5f}), RoundRect(s * 0.22f, s * 0.45f, s * 0.78f, s * 0.86f, 4)), kWhite);
        c.Fill(RoundRect(s * 0.42f, s * 0.6f, s * 0.58f, s * 0.86f, 3), Hex(0x000000, 0.0f));
        c.Fill(Subtract(RoundRect(s * 0.22f, s * 0.45f, s * 0.78f, s * 0.86f, 4), RoundRect(s * 0.42f, s * 0.6f, s * 0.58f, s * 0.9f, 3)), kWhite);
    } else if (kind == "settings") {
        Shape gear = Circle(s * 0.5f, s * 0.5f, s * 0.28f);
        for (int i = 0; i < 8; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / 8;
            // Each tooth is a thick line from the centre outwards, one every 45 degrees. Its round
            // end reaches 0.43 of the width, past the 0.28 of the hub disc.
            gear = Union(gear, Capsule(s * 0.5f, s * 0.5f, s * 0.5f + s * 0.36f * std::cos(a), s * 0.5f + s * 0.36f * std::sin(a), s * 0.07f));
        }
        // The hole is cut after all teeth are joined, because they run through the centre and
        // would fill it again.
        c.Fill(Subtract(gear, Circle(s * 0.5f, s * 0.5f, s * 0.12f)), kWhite);
    } else if (kind == "sound_on" || kind == "sound_off") {
        c.Fill(P({0.14f, 0.38f, 0.3f, 0.38f, 0.5f, 0.18f, 0.5f, 0.82f, 0.3f, 0.62f, 0.14f, 0.62f}), kWhite);
        if (kind == "sound_on") {
            for (float r : {0.16f, 0.3f}) {
                // Keeps the part of each ring to the right of 0.58, which turns two rings around
                // the speaker into two sound waves.
                c.Fill(Intersect(Ring(s * 0.5f, s * 0.5f, s * r, s * 0.04f), RoundRect(s * 0.58f, 0, s, s, 0)), kWhite);
            }
        } else {
            c.Fill(Union(Capsule(s * 0.62f, s * 0.36f, s * 0.86f, s * 0.64f, s * 0.05f), Capsule(s * 0.86f, s * 0.36f, s * 0.62f, s * 0.64f, s * 0.05f)), kWhite);
        }
    } else if (kind == "vibrate") {
        // Subtracting the inner rectangle leaves the screen clear, so whatever lies behind the
        // icon shows through it.
        c.Fill(Subtract(RoundRect(s * 0.34f, s * 0.14f, s * 0.66f, s * 0.86f, 8), RoundRect(s * 0.39f, s * 0.22f, s * 0.61f, s * 0.72f, 2)), kWhite);
        for (float side : {-1.0f, 1.0f}) {
            // The side factor mirrors the zigzag: its lines start at 0.24 and 0.76 of the width
            // and bend outwards to 0.18 and 0.82. Each stroke begins where the one before ended,
            // so the round ends join.
            const float x = s * (0.5f + side * 0.26f);
            c.Fill(Capsule(x, s * 0.32f, x + side * s * 0.06f, s * 0.42f, s * 0.03f), kWhite);
            c.Fill(Capsule(x + side * s * 0.06f, s * 0.42f, x, s * 0.52f, s * 0.03f), kWhite);
            c.Fill(Capsule(x, s * 0.52f, x + side * s * 0.06f, s * 0.62f, s * 0.03f), kWhite);
        }
    } else if (kind == "shop") {
        // Removing everything below 0.36 leaves the upper half of the ring as the handle, standing
        // on the bag's top edge.
        c.Fill(Subtract(Ring(s * 0.5f, s * 0.36f, s * 0.14f, s * 0.04f), RoundRect(0, s * 0.36f, s, s, 0)), kWhite);
        c.Fill(P({0.2f, 0.36f, 0.8f, 0.36f, 0.86f, 0.86f, 0.14f, 0.86f}), kWhite);
    } else if (kind == "back") {
        // Head and shaft overlap between 0.4 and 0.46, so no seam shows where they join.
        c.Fill(Union(P({0.12f, 0.5f, 0.46f, 0.18f, 0.46f, 0.82f}), RoundRect(s * 0.4f, s * 0.4f, s * 0.86f, s * 0.6f, 4)), kWhite);
    } else if (kind == "close") {
        c.Fill(Union(Capsule(s * 0.22f, s * 0.22f, s * 0.78f, s * 0.78f, s * 0.08f), Capsule(s * 0.78f, s * 0.22f, s * 0.22f, s * 0.78f, s * 0.08f)), kWhite);
    } else if (kind == "check") {
        c.Fill(Union(Capsule(s * 0.18f, s * 0.52f, s * 0.42f, s * 0.76f, s * 0.08f), Capsule(s * 0.42f, s * 0.76f, s * 0.84f, s * 0.26f, s * 0.08f)), kWhite);
    } else if (kind == "star") {
        // The centre sits below the middle because a five-pointed star reaches further up than
        // down: 0.44 up to its tip but about 0.36 down to its feet. At 0.54 it spans roughly 0.10
        // to 0.90.
        c.Fill(Star(s * 0.5f, s * 0.54f, s * 0.44f, s * 0.2f, 5), kWhite);
    } else if (kind == "restart") {
        // The triangle starts at the ring's centre and cuts a gap between about 17 and 52 degrees
        // above the horizontal on the right. The arrowhead of the next fill goes there.
        c.Fill(Subtract(Ring(s * 0.5f, s * 0.52f, s * 0.28f, s * 0.07f), P({0.5f, 0.52f, 0.9f, 0.0f, 0.9f, 0.4f})), kWhite);
        c.Fill(P({0.6f, 0.1f, 0.86f, 0.28f, 0.6f, 0.42f}), kWhite);
    } else if (kind == "hand") {
        c.Fill(Union(RoundRect(s * 0.4f, s * 0.1f, s * 0.56f, s * 0.6f, s * 0.08f), RoundRect(s * 0.3f, s * 0.45f, s * 0.8f, s * 0.9f, s * 0.14f)), kWhite);
    }
}

// The environment pictures are drawn in EnvironmentSprites.cpp.

// The car thumbnails are drawn in CarSprites.cpp.

}  // namespace

// Returns 2 for a wrong call, 1 when the directory or an atlas fails and 0 when all five atlases
// are written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sprite_generator OUTPUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code ec;
    // This overload reports through ec instead of throwing, and a directory that already exists is
    // not an error.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "sprite_generator: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    std::vector<Entry> ui;
    // The rectangle overshoots the 8 by 8 canvas, so every pixel is solid white up to the edge.
    ui.push_back({"white", 8, 8, [](Canvas& c) { c.Fill(RoundRect(-1, -1, 9, 9, 0), kWhite); }});
    ui.push_back({"coin", 96, 96, Coin});
    ui.push_back({"trophy_gold", 128, 128, [](Canvas& c) { Trophy(c, 0xffe14d, 0xe08e00); }});
    ui.push_back({"trophy_silver", 128, 128, [](Canvas& c) { Trophy(c, 0xf2f5fa, 0x9aa3b5); }});
    ui.push_back({"trophy_bronze", 128, 128, [](Canvas& c) { Trophy(c, 0xffb07a, 0xb8612a); }});
    ui.push_back({"lock", 96, 96, Lock});
    Entry button{"button", 96, 96, [](Canvas& c) { Button(c, 0x5ee06a, 0x25a83a, 0x177a28); }};
    // The button's arcs begin 2 pixels in with radius 26 and so end at 28. An inset of 32 keeps
    // them out of the part that stretches sideways.
    button.border[0] = button.border[2] = 32;
    button.border[1] = button.border[3] = 32;
    ui.push_back(button);
    for (auto [name, top, bottom, edge] : {std::tuple{"button_blue", 0x4fa3ff, 0x2a6fe0, 0x1a4aa8},
                                          std::tuple{"button_orange", 0xffb84d, 0xff8a1f, 0xc25e00},
                                          std::tuple{"button_grey", 0xc9ced8, 0x9198a8, 0x6b7283}}) {
        // The colours are copied into the closure because it runs in WriteAtlas, long after this
        // loop's variables are gone. They are renamed on capture, since structured bindings could
        // not be captured directly before C++20.
        Entry e{name, 96, 96, [t = top, b = bottom, d = edge](Canvas& c) { Button(c, t, b, d); }};
        e.border[0] = e.border[1] = e.border[2] = e.border[3] = 32;
        ui.push_back(e);
    }
    Entry panel{"panel", 128, 128, Panel};
    // The corner arcs end 31 pixels in, so 40 leaves them unstretched.
    panel.border[0] = panel.border[1] = panel.border[2] = panel.border[3] = 40;
    ui.push_back(panel);
    Entry bar{"bar", 96, 32, [](Canvas& c) { Bar(c, 0xffffff); }};
    // Only left and right are set: the bar grows sideways between its round ends, which take up 16
    // pixels each, half of its height.
    bar.border[0] = bar.border[2] = 16;
    ui.push_back(bar);
    Entry barBack{"bar_back", 96, 32, [](Canvas& c) { Bar(c, 0x1d2b5a); }};
    barBack.border[0] = barBack.border[2] = 16;
    ui.push_back(barBack);
    ui.push_back({"circle", 96, 96, [](Canvas& c) { c.Fill(Circle(48, 48, 46), kWhite); }});
    ui.push_back({"pip_on", 32, 32, [](Canvas& c) { Pip(c, true); }});
    ui.push_back({"pip_off", 32, 32, [](Canvas& c) { Pip(c, false); }});
    for (const char* icon : {"play", "pause", "home", "settings", "sound_on", "sound_off", "vibrate", "shop", "back",
                             "close", "check", "star", "restart", "hand"}) {
        // The closure owns a copy of the name, which Icon compares when the atlas is drawn. In the
        // index the picture gets the prefix, so "play" becomes "icon_play".
        ui.push_back({std::string("icon_") + icon, 96, 96, [k = std::string(icon)](Canvas& c) { Icon(c, k); }});
    }

    // Turns menu definitions into entries, keeping their order. Both types store the border as
    // left, bottom, right, top, so the four numbers carry over unchanged.
    auto add = [](std::vector<Entry>& atlas, const std::vector<SpriteDef>& defs) {
        for (const SpriteDef& d : defs)
            atlas.push_back({d.name, d.width, d.height, d.draw, {d.border[0], d.border[1], d.border[2], d.border[3]}});
    };
    std::vector<Entry> menu;
    add(menu, MenuSprites());
    std::vector<Entry> environments;
    add(environments, EnvironmentPictures());

    std::vector<Entry> cars;
    add(cars, CarThumbnails());

    // The in-race display and result screens (tools/sprites/HudSprites.cpp). Labels
    // use this atlas as their sprite set, so the order of the first entries matters.
    std::vector<Entry> hud;
    // Must append in the order it is given: labels pick these sprites by index, so sorting or
    // inserting here would change the pictures in their text.
    for (const hudsprites::Sprite& sprite : hudsprites::Sprites()) {
        Entry e{sprite.name, sprite.width, sprite.height, sprite.draw};
        // A built-in array cannot be initialised from another one, so the border is copied after
        // the other fields.
        std::copy_n(sprite.border, 4, e.border);
        hud.push_back(e);
    }

    // The && chain stops at the first atlas that fails, so the later ones are not written in that
    // run. Each sheet may grow to at most 1024 by 1024 pixels.
    const bool ok = WriteAtlas(out, "UI", 1024, ui) && WriteAtlas(out, "Environments", 1024, environments) &&
                    WriteAtlas(out, "Cars", 1024, cars) &&
                    WriteAtlas(out, "Menu", 1024, menu) && WriteAtlas(out, "HUD", 1024, hud);
    return ok ? 0 : 1;
}

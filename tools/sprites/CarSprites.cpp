// Side views of the six car models for the shop's items, drawn from the models'
// own part sizes (Prefabs/Cars/Car0..5: body, cabin, roof, wheels, trim), front to
// the right: whole in the first paint ("car<N>"), and in three layers that the
// shop stacks so the picture takes the chosen paint: what lies behind the body
// ("car<N>_back"), the body in white and greys for the paint to tint
// ("car<N>_paint"), and what lies in front of it ("car<N>_front").
#include <cmath>

#include "MenuSprites.h"

namespace spritegen {
namespace {

/// A box of a model seen from its side: centre along the car (z) and up (y), length and height, in model units.
struct Part {
    float z, y, length, height;
    uint32_t color;
    float radius = 0.15f;
    float tiltDegrees = 0.0f;  ///< lean of a post (the buggy's cage)
};

struct Model {
    Part body, cabin, roof;
    float frontZ, rearZ, wheelY, wheelRadius;
    std::vector<Part> trim;
};

constexpr uint32_t kPaint = 0xe8322a;
constexpr uint32_t kGlass = 0x1d2a3a;
constexpr uint32_t kRoof = 0xe8e8e8;
constexpr uint32_t kTrim = 0x3a3a3a;
constexpr uint32_t kRim = 0xb8b8b8;

const Model kModels[6] = {
    // Coupe
    {{0, 0.6f, 4.0f, 0.55f, kPaint}, {-0.3f, 1.1f, 1.8f, 0.5f, kGlass, 0.25f}, {-0.3f, 1.35f, 1.44f, 0.08f, kRoof},
     1.3f, -1.3f, 0.35f, 0.35f,
     {{-1.85f, 1.05f, 0.35f, 0.06f, kTrim, 0.02f}, {-1.85f, 0.92f, 0.1f, 0.22f, kTrim, 0.02f}}},
    // Pickup
    {{0, 0.85f, 4.4f, 0.75f, kPaint}, {0.55f, 1.5f, 1.5f, 0.7f, kGlass, 0.25f}, {0.55f, 1.85f, 1.2f, 0.08f, kRoof},
     1.45f, -1.35f, 0.45f, 0.45f,
     {{-1.2f, 1.38f, 1.8f, 0.3f, kTrim, 0.04f}, {2.22f, 0.55f, 0.15f, 0.22f, kRim, 0.04f}}},
    // Buggy
    {{0, 0.75f, 3.2f, 0.45f, kPaint}, {-0.2f, 1.15f, 1.0f, 0.35f, kGlass, 0.2f}, {-0.2f, 1.32f, 0.8f, 0.08f, kRoof},
     1.15f, -1.1f, 0.5f, 0.5f,
     {{-0.35f, 1.45f, 0.1f, 0.9f, kTrim, 0.03f, -15.0f}, {-0.45f, 1.88f, 0.7f, 0.1f, kTrim, 0.04f},
      {-1.35f, 1.05f, 0.5f, 0.4f, kRim, 0.1f}}},
    // Muscle
    {{0, 0.7f, 4.6f, 0.65f, kPaint}, {-0.7f, 1.25f, 1.6f, 0.5f, kGlass, 0.25f}, {-0.7f, 1.5f, 1.28f, 0.08f, kRoof},
     1.5f, -1.5f, 0.4f, 0.4f, {{1.0f, 1.1f, 0.9f, 0.22f, kTrim, 0.06f}}},
    // Van
    {{0, 1.05f, 4.3f, 1.2f, kPaint}, {-0.4f, 1.6f, 2.9f, 0.5f, kGlass, 0.25f}, {-0.4f, 1.85f, 2.32f, 0.08f, kRoof},
     1.4f, -1.4f, 0.4f, 0.4f, {{2.17f, 0.5f, 0.12f, 0.2f, kTrim, 0.04f}, {-0.4f, 2.0f, 2.2f, 0.08f, kTrim, 0.03f}}},
    // Racer
    {{0, 0.5f, 4.6f, 0.45f, kPaint}, {-0.5f, 0.85f, 1.0f, 0.35f, kGlass, 0.2f}, {-0.5f, 1.02f, 0.8f, 0.08f, kRoof},
     1.45f, -1.5f, 0.375f, 0.375f,
     {{2.6f, 0.45f, 0.8f, 0.3f, kTrim, 0.08f}, {2.75f, 0.25f, 0.45f, 0.06f, kTrim, 0.02f},
      {-2.2f, 1.2f, 0.5f, 0.08f, kTrim, 0.03f}, {-2.15f, 0.9f, 0.12f, 0.55f, kTrim, 0.03f}}},
};

enum class Layer { Whole, Back, Paint, Front };

void CarSide(Canvas& c, const Model& m, Layer layer) {
    const bool back = layer == Layer::Whole || layer == Layer::Back;
    const bool body = layer == Layer::Whole || layer == Layer::Paint;
    const bool front = layer == Layer::Whole || layer == Layer::Front;
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // Each car fills its picture: its whole length, wings and bumpers included.
    float nose = std::fmax(m.body.z + m.body.length / 2, m.frontZ + m.wheelRadius);
    float rear = std::fmin(m.body.z - m.body.length / 2, m.rearZ - m.wheelRadius);
    float top = m.roof.y + m.roof.height / 2;
    for (const Part& p : m.trim) {
        nose = std::fmax(nose, p.z + p.length / 2);
        rear = std::fmin(rear, p.z - p.length / 2);
        top = std::fmax(top, p.y + p.height / 2);
    }
    const float scale = std::fmin(w * 0.9f / (nose - rear), h * 0.78f / top);
    const float ground = h * 0.88f;
    const float middle = (nose + rear) / 2;
    const auto X = [&](float z) { return w * 0.5f + (z - middle) * scale; };
    const auto Y = [&](float y) { return ground - y * scale; };
    const auto box = [&](const Part& p) {
        const float x0 = X(p.z - p.length / 2), x1 = X(p.z + p.length / 2);
        const float y0 = Y(p.y + p.height / 2), y1 = Y(p.y - p.height / 2);
        if (p.tiltDegrees == 0.0f) return RoundRect(x0, y0, x1, y1, p.radius * scale);
        const float a = p.tiltDegrees * 3.14159265f / 180.0f, half = p.height * scale / 2;
        const float cx = X(p.z), cy = Y(p.y);
        return Capsule(cx - std::sin(a) * half, cy + std::cos(a) * half, cx + std::sin(a) * half, cy - std::cos(a) * half,
                       p.length * scale / 2);
    };
    if (back) {
        c.Fill(RoundRect(X(m.rearZ) - m.wheelRadius * scale * 1.6f, ground - 5, X(m.frontZ) + m.wheelRadius * scale * 1.6f,
                         ground + 6, 5),
               Hex(0x000000, 0.25f));  // shadow
        c.Fill(box(m.cabin), VerticalGradient(Y(m.cabin.y + m.cabin.height / 2), Y(m.cabin.y - m.cabin.height / 2),
                                              Hex(0x4a6a8a), Hex(m.cabin.color)));
        c.Fill(box(m.roof), Hex(m.roof.color));
    }
    if (body) {
        // The paint layer is white to grey, so that the paint's colour times it gives the shading.
        const Rgba paint = layer == Layer::Paint ? Hex(0xd8d8d8) : Hex(m.body.color);
        c.Fill(box(m.body), VerticalGradient(Y(m.body.y + m.body.height / 2), Y(m.body.y - m.body.height / 2),
                                             Mix(paint, Hex(0xffffff), 0.25f), Mix(paint, Hex(0x000000), 0.3f)));
        // A highlight along the top of the body.
        c.Fill(RoundRect(X(-m.body.length / 2) + 6, Y(m.body.y + m.body.height / 2) + 2, X(m.body.length / 2) - 6,
                         Y(m.body.y + m.body.height / 2) + 5, 2),
               Hex(0xffffff, 0.35f));
    }
    if (!front) return;
    for (const Part& p : m.trim) c.Fill(box(p), Hex(p.color));
    const float lightY = Y(m.body.y + m.body.height * 0.1f);
    c.Fill(RoundRect(X(m.body.length / 2) - 4, lightY - 3, X(m.body.length / 2) + 2, lightY + 3, 2), Hex(0xfff6c8));
    c.Fill(RoundRect(X(-m.body.length / 2) - 2, lightY - 3, X(-m.body.length / 2) + 4, lightY + 3, 2), Hex(0xff2020));
    for (float z : {m.frontZ, m.rearZ}) {
        c.Fill(Circle(X(z), Y(m.wheelY), m.wheelRadius * scale), Hex(0x1a1a1a));
        c.Fill(Circle(X(z), Y(m.wheelY), m.wheelRadius * scale * 0.55f), Hex(kRim));
        c.Fill(Circle(X(z), Y(m.wheelY), m.wheelRadius * scale * 0.18f), Hex(0x6b6b6b));
    }
}

}  // namespace

std::vector<SpriteDef> CarThumbnails() {
    std::vector<SpriteDef> out;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "car" + std::to_string(i);
        out.push_back({name, 192, 128, [i](Canvas& c) { CarSide(c, kModels[i], Layer::Whole); }});
        out.push_back({name + "_back", 192, 128, [i](Canvas& c) { CarSide(c, kModels[i], Layer::Back); }});
        out.push_back({name + "_paint", 192, 128, [i](Canvas& c) { CarSide(c, kModels[i], Layer::Paint); }});
        out.push_back({name + "_front", 192, 128, [i](Canvas& c) { CarSide(c, kModels[i], Layer::Front); }});
    }
    return out;
}

}  // namespace spritegen

// Draws the effect sprites (glows, sparks, smoke, flames, confetti, debris, trail
// streaks) into one atlas, Sprites/VFX.png with its index Sprites/VFX.atlas. The
// pictures are white (tinted by each particle's colour) with soft alpha edges.
//   effect_textures OUTPUT_DIR
#include <stb/stb_image_write.h>

#include "../common/ShelfPack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Pixel {
    float r = 1, g = 1, b = 1, a = 0;
};

// u, v in 0..1 across the sprite (v = 0 at the top row); returns the pixel.
using Painter = std::function<Pixel(float u, float v)>;

struct Entry {
    std::string name;
    int width;
    int height;
    Painter paint;
};

float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777215.0f;
}

// Smooth value noise, about one feature per unit.
float Noise(float x, float y, int seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
    const float c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fbm(float x, float y, int seed) {
    return 0.55f * Noise(x, y, seed) + 0.3f * Noise(x * 2.1f, y * 2.1f, seed + 7) +
           0.15f * Noise(x * 4.3f, y * 4.3f, seed + 13);
}

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Pixel White(float alpha) { return {1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)}; }

// ---- the sprites -----------------------------------------------------------

// A round glow: a bright core and a long soft falloff (flashes, sparkle halos).
Pixel Glow(float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    const float core = std::exp(-d * d * 9.0f);
    const float halo = std::pow(std::max(0.0f, 1.0f - d), 2.2f);
    return White(std::min(1.0f, core * 0.75f + halo * 0.6f) * Smooth(1.0f, 0.92f, d));
}

// A disc with a soft rim (embers, coin dust).
Pixel Dot(float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    return White(Smooth(1.0f, 0.55f, d));
}

// A spark streak along u: bright white head at u = 1, thin tail towards u = 0.
Pixel Spark(float u, float v) {
    const float across = std::abs(v - 0.5f) * 2.0f;
    const float taper = 0.25f + 0.75f * u;  // wider at the head
    const float body = std::exp(-std::pow(across / (0.55f * taper), 2.0f) * 2.5f);
    const float along = Smooth(0.0f, 0.35f, u) * Smooth(1.0f, 0.86f, u);
    return White(body * along);
}

// A four-point twinkle with a round core (coin sparkle).
Pixel Star(float u, float v) {
    const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
    const float d = std::hypot(x, y);
    const float rayX = std::exp(-std::abs(y) * 28.0f) * std::max(0.0f, 1.0f - std::abs(x));
    const float rayY = std::exp(-std::abs(x) * 28.0f) * std::max(0.0f, 1.0f - std::abs(y));
    const float diagonal = std::exp(-std::abs(std::abs(x) - std::abs(y)) * 30.0f) * std::max(0.0f, 0.55f - d) * 1.2f;
    const float core = std::exp(-d * d * 40.0f);
    const float halo = std::pow(std::max(0.0f, 1.0f - d), 3.0f) * 0.35f;
    return White(std::min(1.0f, rayX + rayY + diagonal + core + halo));
}

// A thin ring with soft edges (shock waves, pick-up rings).
Pixel Ring(float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    const float band = std::exp(-std::pow((d - 0.8f) / 0.09f, 2.0f));
    const float inner = std::pow(std::clamp(d / 0.8f, 0.0f, 1.0f), 3.0f) * 0.25f * Smooth(0.95f, 0.8f, d);
    return White(std::min(1.0f, band + inner));
}

// A lumpy smoke puff, lighter in the middle.
Pixel Smoke(float u, float v) {
    const float x = u - 0.5f, y = v - 0.5f;
    const float n = Fbm(u * 5.0f, v * 5.0f, 3);
    const float d = std::hypot(x, y) * 2.0f + (n - 0.5f) * 0.55f;
    const float a = Smooth(1.0f, 0.25f, d);
    const float shade = 0.78f + 0.22f * (1.0f - v) + 0.1f * (n - 0.5f);  // lit from above
    return {shade, shade, shade, a * (0.75f + 0.25f * n)};
}

// A flame tongue: a round base that licks upward to a point (v = 0 is the top).
Pixel Flame(float u, float v) {
    const float x = (u - 0.5f) * 2.0f;
    const float y = 1.0f - v;  // 0 at the bottom
    const float width = 0.75f * std::sqrt(std::max(0.0f, 1.0f - y)) * (0.55f + 0.45f * Smooth(0.0f, 0.35f, y));
    const float n = Fbm(u * 4.0f, v * 3.0f + 1.0f, 11);
    const float edge = std::abs(x) / std::max(width, 1e-3f) + (n - 0.5f) * 0.6f;
    const float base = Smooth(0.0f, 0.18f, y);
    const float a = Smooth(1.0f, 0.45f, edge) * base * Smooth(1.0f, 0.8f, y);
    return White(a);
}

// A paper rectangle with a faint fold across it.
Pixel Confetti(float u, float v) {
    const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    const float shade = 0.86f + 0.14f * (1.0f - v) - (std::abs(u - 0.5f) < 0.04f ? 0.08f : 0.0f);
    return {shade, shade, shade, Smooth(0.0f, 0.08f, edge)};
}

// A ragged chunk of metal: an irregular six-sided piece with two lit facets.
Pixel Debris(float u, float v) {
    static const float px[6] = {0.12f, 0.55f, 0.92f, 0.84f, 0.42f, 0.08f};
    static const float py[6] = {0.22f, 0.06f, 0.3f, 0.78f, 0.95f, 0.62f};
    bool inside = false;
    float nearest = 1.0f;
    for (int i = 0, j = 5; i < 6; j = i++) {
        if ((py[i] > v) != (py[j] > v) && u < (px[j] - px[i]) * (v - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
        const float ex = px[j] - px[i], ey = py[j] - py[i];
        const float t = std::clamp(((u - px[i]) * ex + (v - py[i]) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        nearest = std::min(nearest, std::hypot(u - px[i] - ex * t, v - py[i] - ey * t));
    }
    const float a = inside ? Smooth(0.0f, 0.05f, nearest) : 0.0f;
    const float shade = (u + v < 0.9f) ? 1.0f : (u > v ? 0.7f : 0.5f);
    return {shade, shade, shade, a};
}

// Trail streak: v runs across the ribbon, bright core and soft edges; u is uniform.
Pixel Streak(float, float v) {
    const float across = std::abs(v - 0.5f) * 2.0f;
    return White(std::exp(-across * across * 3.2f) * Smooth(1.0f, 0.8f, across));
}

// Fire ribbon: a hot core with ragged tongues towards both edges.
Pixel FireStreak(float u, float v) {
    const float across = std::abs(v - 0.5f) * 2.0f;
    const float n = Fbm(u * 6.0f, v * 2.0f, 21);
    const float edge = across + (n - 0.5f) * 0.7f;
    return White(Smooth(1.0f, 0.2f, edge));
}

bool Write(const std::string& directory, int size, const std::vector<Entry>& entries) {
    constexpr int kPad = 2;
    std::vector<uint8_t> atlas(static_cast<size_t>(size * size) * 4, 0);
    // Fill the free space with white so filtering at sprite edges never turns grey.
    for (size_t i = 0; i < atlas.size(); i += 4) atlas[i] = atlas[i + 1] = atlas[i + 2] = 255;
    std::ofstream index(directory + "/VFX.atlas");
    index << "# generated: name x y width height\n";
    std::vector<std::pair<int, int>> sizes;
    for (const Entry& e : entries) sizes.emplace_back(e.width, e.height);
    const atlaspack::Packing packing = atlaspack::ShelfPack(sizes, size, kPad);
    if (packing.firstMisfit >= 0) {
        std::fprintf(stderr, "effect_textures: %s does not fit\n", entries[static_cast<size_t>(packing.firstMisfit)].name.c_str());
        return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const auto [x, y] = packing.places[i];
        for (int row = 0; row < e.height; ++row) {
            for (int col = 0; col < e.width; ++col) {
                const Pixel p = e.paint((static_cast<float>(col) + 0.5f) / static_cast<float>(e.width),
                                        (static_cast<float>(row) + 0.5f) / static_cast<float>(e.height));
                uint8_t* out = atlas.data() + (static_cast<size_t>(y + row) * size + static_cast<size_t>(x + col)) * 4;
                auto byte = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
                out[0] = byte(p.r);
                out[1] = byte(p.g);
                out[2] = byte(p.b);
                out[3] = byte(p.a);
            }
        }
        index << e.name << ' ' << x << ' ' << y << ' ' << e.width << ' ' << e.height << '\n';
    }
    const std::string png = directory + "/VFX.png";
    if (!stbi_write_png(png.c_str(), size, size, 4, atlas.data(), size * 4)) {
        std::fprintf(stderr, "effect_textures: cannot write %s\n", png.c_str());
        return false;
    }
    return static_cast<bool>(index);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: effect_textures OUTPUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const std::vector<Entry> entries = {
        {"Glow", 64, 64, Glow},         {"Smoke", 64, 64, Smoke},       {"Flame", 64, 64, Flame},
        {"Star", 64, 64, Star},         {"Ring", 64, 64, Ring},         {"Spark", 64, 16, Spark},
        {"Streak", 16, 32, Streak},     {"FireStreak", 64, 32, FireStreak}, {"Dot", 16, 16, Dot},
        {"Confetti", 12, 20, Confetti}, {"Debris", 24, 24, Debris},
    };
    return Write(out, 256, entries) ? 0 : 1;
}

/*
 * Paints smooth-edged pictures from distance functions. The shape builders return closures that
 * give the signed distance from a point to an outline, and the combiners join such closures with
 * min and max. Fill samples a shape at the pixel centres, turns the distance into coverage and
 * blends the paint into a premultiplied buffer, so calls layer in the order they are made. Pixels
 * converts that buffer to straight 8-bit RGBA and leaves the canvas unchanged.
 */
#include "SpriteCanvas.h"

#include <algorithm>
#include <cmath>

namespace spritegen {

// Reads 0xRRGGBB and ignores higher bits; 0xff8a1f gives 1.0, 0.541, 0.122. Alpha is not
// multiplied in.
Rgba Hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, alpha};
}

// Does not clamp t, so callers keep it within 0 to 1.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Ring(float cx, float cy, float r, float halfWidth) {
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - halfWidth; };
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    // Limits the radius to half the shorter side; larger values give round ends.
    radius = std::min({radius, hx, hy});
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - hx + radius;
        const float qy = std::abs(y - cy) - hy + radius;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape Capsule(float ax, float ay, float bx, float by, float halfWidth) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        // The floor on the divisor turns a line of zero length into a circle instead of dividing
        // by zero.
        const float h = std::clamp((px * dx + py * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.0f, 1.0f);
        return std::hypot(px - dx * h, py - dy * h) - halfWidth;
    };
}

// Takes x, y pairs in either winding direction. An empty list yields a huge positive distance and
// paints nothing.
Shape Polygon(std::vector<float> xy) {
    return [pts = std::move(xy)](float x, float y) {
        const size_t n = pts.size() / 2;
        float d = 1e9f;
        float s = 1.0f;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float vix = pts[2 * i], viy = pts[2 * i + 1], vjx = pts[2 * j], vjy = pts[2 * j + 1];
            const float ex = vjx - vix, ey = vjy - viy, wx = x - vix, wy = y - viy;
            const float h = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f), 0.0f, 1.0f);
            d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
            const bool c1 = y >= viy, c2 = y < vjy, c3 = ex * wy > ey * wx;
            // Each edge crossed by a sideways ray flips the sign, so an odd count means inside.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * d;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape Subtract(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Star(float cx, float cy, float outer, float inner, int points, float rotation) {
    std::vector<float> xy;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate every 180/points degrees. The first tip points up, because y
        // grows downwards.
        const float a = rotation - 3.14159265f / 2.0f + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 ? inner : outer;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    return Polygon(std::move(xy));
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), px_(static_cast<size_t>(width * height)) {
    // Needed because a default Rgba has alpha 1, and the canvas must start clear.
    for (Rgba& p : px_) p = {0, 0, 0, 0};
}

void Canvas::Fill(const Shape& shape, const Rgba& color) {
    Fill(shape, [color](float, float) { return color; });
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // A pixel centred on the outline gets coverage 0.5; half a pixel outwards it is 0,
            // half a pixel inwards 1.
            const float coverage = std::clamp(0.5f - shape(fx, fy), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            const Rgba c = paint(fx, fy);
            const float a = c.a * coverage;
            Rgba& d = px_[static_cast<size_t>(y * width_ + x)];
            // Source-over blending: half-transparent white at half coverage adds 0.25 to a clear
            // pixel's colour and alpha.
            d.r = c.r * a + d.r * (1.0f - a);
            d.g = c.g * a + d.g * (1.0f - a);
            d.b = c.b * a + d.b * (1.0f - a);
            d.a = a + d.a * (1.0f - a);
        }
    }
}

std::vector<uint8_t> Canvas::Pixels() const {
    std::vector<uint8_t> out(px_.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        // Undoes the premultiplication; clear pixels become black instead of dividing by zero.
        const float inv = p.a > 1e-6f ? 1.0f / p.a : 0.0f;
        out[i * 4] = byte(p.r * inv);
        out[i * 4 + 1] = byte(p.g * inv);
        out[i * 4 + 2] = byte(p.b * inv);
        out[i * 4 + 3] = byte(p.a);
    }
    // Spread edge colours into the clear pixels around shapes, so that bilinear
    // filtering at the edges does not darken them towards black.
    for (int pass = 0; pass < 4; ++pass) {
        // Reading one buffer and writing another limits each pass to one pixel of growth, four in
        // all.
        std::vector<uint8_t> next = out;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const size_t i = static_cast<size_t>(y * width_ + x) * 4;
                if (out[i + 3] != 0 || (out[i] | out[i + 1] | out[i + 2]) != 0) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        const size_t j = static_cast<size_t>(ny * width_ + nx) * 4;
                        if (out[j + 3] == 0 && (out[j] | out[j + 1] | out[j + 2]) == 0) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += out[j + static_cast<size_t>(k)];
                        ++n;
                    }
                }
                if (n == 0) continue;
                // Alpha stays 0. The minimum of 1 marks the pixel as filled even beside pure
                // black, so later passes skip it and can spread from it.
                for (int k = 0; k < 3; ++k) next[i + static_cast<size_t>(k)] = static_cast<uint8_t>(std::max(sum[k] / n, 1));
            }
        }
        out.swap(next);
    }
    return out;
}

Paint VerticalGradient(float y0, float y1, const Rgba& top, const Rgba& bottom) {
    return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / std::max(y1 - y0, 1e-3f), 0.0f, 1.0f)); };
}

}  // namespace spritegen

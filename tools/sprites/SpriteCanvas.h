#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// A small anti-aliased vector painter for the generated sprites: shapes are signed
/// distance functions in pixels (negative inside), painted over each other with
/// coverage from the distance, so edges are smooth at any size.
namespace spritegen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba Hex(uint32_t rgb, float alpha = 1.0f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);

using Shape = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

Shape Circle(float cx, float cy, float r);
Shape Ring(float cx, float cy, float r, float halfWidth);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
/// A thick line with round ends.
Shape Capsule(float ax, float ay, float bx, float by, float halfWidth);
/// Any simple polygon, points in order.
Shape Polygon(std::vector<float> xy);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
/// A star of `points` tips.
Shape Star(float cx, float cy, float outer, float inner, int points, float rotation = 0.0f);

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    void Fill(const Shape& shape, const Rgba& color);
    void Fill(const Shape& shape, const Paint& paint);
    /// Straight alpha, rows from the top.
    std::vector<uint8_t> Pixels() const;
    const Rgba& At(int x, int y) const { return px_[static_cast<size_t>(y * width_ + x)]; }

private:
    int width_;
    int height_;
    std::vector<Rgba> px_;  // premultiplied
};

/// Vertical gradient from `top` at y0 to `bottom` at y1.
Paint VerticalGradient(float y0, float y1, const Rgba& top, const Rgba& bottom);

}  // namespace spritegen

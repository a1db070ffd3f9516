#pragma once

#include <algorithm>

#include "platform/base/Math.h"

/// An axis-aligned rectangle (minimum and maximum corner).
struct UIRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    static UIRect FromCenter(Vec2 center, Vec2 size) { return {center - size * 0.5f, center + size * 0.5f}; }
    static UIRect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    /// Edges included.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// The point at normalised coordinates (0,0 = min corner, 1,1 = max corner).
    Vec2 PointAt(Vec2 normalized) const { return min + (max - min) * normalized; }

    friend bool operator==(const UIRect& a, const UIRect& b) { return a.min == b.min && a.max == b.max; }
};

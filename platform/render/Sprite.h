#pragma once

#include <memory>
#include <string>

#include "platform/base/Math.h"

class Texture;

/// A picture on an atlas texture.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    /// Where it lies on the texture: left u, bottom v, right u, top v (v = 0 at the picture's bottom).
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    /// Its size in atlas pixels.
    Vec2 size{0.0f};
    /// Nine-slice borders in atlas pixels: left, bottom, right, top (all zero: not sliceable).
    Vec4 border{0.0f};

    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

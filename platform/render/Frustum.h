#pragma once

#include "platform/base/Math.h"

/// The six planes of a view-projection, for sphere tests.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    /// True when any part of the sphere may be inside.
    bool Intersects(const Vec3& centre, float radius) const;

private:
    Vec4 planes_[6];
};

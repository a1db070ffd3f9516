#pragma once

#include "platform/base/Math.h"

namespace racemath {
/// `v` scaled to length 1, or zero when it has no length (a car standing still).
inline Vec3 NormalizedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : Vec3(0.0f);
}
}  // namespace racemath

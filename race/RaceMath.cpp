/*
 * Helpers for turning rotations and blending directions, with early returns for inputs that have
 * no usable length or angle, where a division or normalisation would otherwise break down.
 */
#include "race/RaceMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace racemath {

Quat WithUp(const Quat& rotation, const Vec3& newUp) {
    const float length = glm::length(newUp);
    // Written as a negated comparison so that a NaN length is also rejected.
    if (!(length > 1e-6f) || !math::IsFinite(newUp)) return rotation;
    const Vec3 current = rotation * math::Up();
    // The shortest turn from the current up to the new one is multiplied on the left, so it
    // applies in world space and adds no twist about the new up.
    return glm::normalize(glm::rotation(glm::normalize(current), newUp / length) * rotation);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = math::Angle(from, to);
    // Returning `to` itself avoids overshoot and a division by zero. Beyond this, 90 degrees apart
    // with a limit of 30 slerps by a third.
    if (angle <= 0.0f || angle <= maxDegrees) return to;
    if (maxDegrees <= 0.0f) return from;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

// Direction and length blend separately: halfway from (2, 0, 0) to (0, 4, 0) has length 3 at 45
// degrees, about (2.12, 2.12, 0).
Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = math::Clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vec3 da = a / la;
    const Vec3 db = b / lb;
    // Rounding can push the dot product just past 1, where `acos` would return NaN.
    const float cosine = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    Vec3 direction;
    if (angle < 1e-5f) {
        direction = glm::normalize(da + (db - da) * t);
    } else {
        // Any axis will do for opposite vectors; the track never asks for that.
        Vec3 axis = glm::cross(da, db);
        if (glm::length(axis) < 1e-6f) axis = std::abs(da.y) < 0.9f ? glm::cross(da, math::Up()) : math::Right();
        direction = glm::angleAxis(angle * t, glm::normalize(axis)) * da;
    }
    return direction * (la + (lb - la) * t);
}

Vec3 NormalizedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : Vec3(0.0f);
}

float PortalAngle(const Quat& a, const Quat& b) {
    const float dot = glm::dot(a, b);
    if (dot > 0.999999f) return 0.0f;
    // A quaternion and its negative are the same rotation, hence the absolute value. A quarter
    // turn has dot 0.7071, whose 45 degrees double to 90.
    return 2.0f * std::acos(std::min(std::abs(dot), 1.0f)) * 57.29578f;
}

}  // namespace racemath

/*
 * Converts between Euler angles, quaternions, directions and matrices, and steps or blends angles,
 * rotations and vectors. Angles cross the interface in degrees and become radians only around the
 * trigonometric calls. Degenerate input (zero vectors, parallel or opposite directions) is caught
 * before a division or normalisation, and cosines are clamped before acos, which gives
 * not-a-number outside -1..1.
 */
#include "platform/base/Math.h"

#include <algorithm>
#include <cmath>

namespace math {

Quat Euler(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * kDegToRad, Right());
    const Quat qy = glm::angleAxis(degrees.y * kDegToRad, Up());
    const Quat qz = glm::angleAxis(degrees.z * kDegToRad, Forward());
    // The rightmost factor acts first, which gives the order z, x, y.
    return qy * qx * qz;
}

float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input: -450 leaves -90, which the next line lifts to 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative number can round to exactly 360.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

Vec3 ToEuler(const Quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // In this rotation order the element equals -sin(x) alone, so x can be read before y and z.
    // Rounding can push it just past 1, hence the clamp.
    const float m12 = m[2][1];
    const float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        z = 0.0f;
        // With z at 0 the first column is (cos y, 0, -sin y), so y comes from it.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Up and forward are parallel: pick any right-angle axis.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Up() : Right(), f);
    }
    r = glm::normalize(r);
    // The crosses are ordered so that right, up and forward match +x, +y and +z; swapping one
    // would mirror the basis, which no quaternion can hold.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Quat& a, const Quat& b) {
    const float dot = glm::dot(glm::normalize(a), glm::normalize(b));
    if (dot > 0.999999f) return 0.0f;
    // The dot product of unit quaternions is the cosine of half the angle: 0.7071 gives 2 * 45 =
    // 90 degrees. q and -q are the same rotation, so the sign is dropped here.
    return 2.0f * std::acos(std::min(std::fabs(dot), 1.0f)) * kRadToDeg;
}

float Angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // Written as negated comparisons so that a not-a-number length also returns 0.
    if (!(la > 1e-15f) || !(lb > 1e-15f)) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The share of the way to go: 30 of 90 degrees gives a third. A negative limit counts as 0 and
    // stays at `from`.
    const float t = std::min(1.0f, std::max(0.0f, maxDegrees) / angle);
    if (t >= 1.0f) return to;
    return glm::normalize(glm::slerp(glm::normalize(from), glm::normalize(to), t));  // glm takes the shorter way
}

namespace {
/// Some unit axis at right angles to a unit vector (world up when it is one).
Vec3 Perpendicular(const Vec3& unit) {
    // Takes out of world up its part along `unit`. Close to vertical almost nothing would remain
    // to normalise, so the cross with right is used instead.
    if (std::fabs(glm::dot(unit, Up())) < 0.9999f) {
        const Vec3 onUp = Up() - unit * glm::dot(unit, Up());
        return glm::normalize(onUp);
    }
    return glm::normalize(glm::cross(unit, Right()));
}
}  // namespace

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (!(lf > 1e-15f) || !(lt > 1e-15f)) return Quat(1, 0, 0, 0);
    const Vec3 f = from / lf;
    const Vec3 t = to / lt;
    const float d = glm::dot(f, t);
    if (d >= 1.0f - 1e-7f) return Quat(1, 0, 0, 0);
    // Opposite directions would make both 1 + d and the cross product below vanish, leaving
    // nothing to normalise.
    if (d <= -1.0f + 1e-7f) return glm::angleAxis(kPi, Perpendicular(f));
    const Vec3 axis = glm::cross(f, t);
    // Half-angle form: exact for small angles, no trigonometry.
    return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (!(la > 1e-15f) || !(lb > 1e-15f)) return a + (b - a) * t;
    const Vec3 ua = a / la;
    const Vec3 ub = b / lb;
    const float length = la + (lb - la) * t;
    const float d = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    const float angle = std::acos(d);
    // Nearly parallel vectors have too small a cross product to give an axis, so their directions
    // are blended straight.
    if (angle < 1e-6f) return glm::normalize(ua + (ub - ua) * t) * length;
    Vec3 axis = glm::cross(ua, ub);
    if (glm::dot(axis, axis) < 1e-12f) axis = Perpendicular(ua);  // opposite: any right-angle axis
    return glm::angleAxis(angle * t, glm::normalize(axis)) * ua * length;
}

float DeltaAngle(float a, float b) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20. Exactly 180 stays
    // positive.
    float d = WrapDegrees(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns equals rotation times scale: a point is scaled along its own axes first,
    // then turned, then moved.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace math

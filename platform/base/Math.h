#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// Linear RGBA, each channel 0..1.
using Color = glm::vec4;

/// Conventions of the whole game: +x right, +y up, +z forward (down the track),
/// angles in degrees. Euler angles (x, y, z) apply z first, then x, then y, about
/// the world axes: q = qy * qx * qz. Positive x pitches the nose down, positive y
/// turns right seen from above.
namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
inline Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
inline Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }

/// Quaternion of Euler angles in degrees.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& rotation);
/// An angle in degrees brought into [0, 360).
float WrapDegrees(float degrees);
/// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up());
/// Angle in degrees between two rotations, never negative: 0 when their dot product
/// exceeds 0.999999, otherwise 2 acos(min(|dot|, 1)).
float Angle(const Quat& a, const Quat& b);
/// Angle in degrees between two directions (0 when either is zero).
float Angle(const Vec3& a, const Vec3& b);
/// Turns `from` towards `to` by at most `maxDegrees` (the shorter way), reaching it exactly.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// The smallest rotation that turns direction `from` onto direction `to`; for opposite
/// directions a half turn about an axis at right angles to them (about world up when it is one).
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Spherical interpolation of two vectors, `t` clamped to 0..1: the direction turns
/// by the fraction t of the angle between them, the length moves linearly. Opposite
/// vectors turn about an axis at right angles to them; a zero vector gives a straight lerp.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
/// Shortest signed difference b - a of two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
/// True when no component is infinite or not-a-number.
inline bool IsFinite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Lerp(float a, float b, float t);
float Clamp01(float v);
float MoveTowards(float current, float target, float maxDelta);
/// Translation, rotation and scale in one matrix.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math

#pragma once

#include "platform/base/Math.h"

/// Rotation and vector helpers the race shares.
namespace racemath {
/// `rotation` turned so that its up axis points along `newUp` (the shortest turn).
Quat WithUp(const Quat& rotation, const Vec3& newUp);
/// Turns `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Spherical interpolation of two points seen as vectors from the origin: the
/// direction turns by `t` of the angle between them, the length moves linearly.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
/// `v` scaled to length 1, or zero when it has no length.
Vec3 NormalizedOrZero(const Vec3& v);
/// The angle in degrees between two rotations as the portal views measure it: 0 when
/// their dot product exceeds 0.999999, else 2 acos(min(|dot|, 1)). Never negative.
float PortalAngle(const Quat& a, const Quat& b);
}  // namespace racemath

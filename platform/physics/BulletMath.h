#pragma once

#include "platform/base/Math.h"

class btVector3;
class btQuaternion;

/// Conversions between the game's math types and Bullet's (physics module only).
namespace bt {
btVector3 ToBt(const Vec3& v);
btQuaternion ToBt(const Quat& q);
Vec3 ToVec3(const btVector3& v);
Quat ToQuat(const btQuaternion& q);
}  // namespace bt

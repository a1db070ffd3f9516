/*
 * Converts vectors and quaternions component by component, in both directions.
 */
#include "platform/physics/BulletMath.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

namespace bt {
btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 ToVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// `Quat` takes w first, whereas `btQuaternion` above takes it last.
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
}  // namespace bt

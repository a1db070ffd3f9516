#pragma once

class btBroadphaseProxy;
class btCollisionShape;
class CollisionFilter;

/// Which pairs Bullet looks at (internal to the physics module).
namespace PairFilter {
/// Never two things that stay put, never parts of one body, never layers the matrix
/// keeps apart or colliders told to ignore each other.
bool MayMeet(const btBroadphaseProxy& p0, const btBroadphaseProxy& p1, const CollisionFilter& rules);
/// Two shapes of compound bodies meet unless their colliders were told to ignore each
/// other. (Bullet's shape-pair hooks are plain functions: it asks the running engine's world.)
bool ShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1);
}  // namespace PairFilter

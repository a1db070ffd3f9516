#include "platform/render/Frustum.h"

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix combine into the clip planes (GL clip space, -w..w on each axis).
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_[0] = row3 + row0;
    planes_[1] = row3 - row0;
    planes_[2] = row3 + row1;
    planes_[3] = row3 - row1;
    planes_[4] = row3 + row2;
    planes_[5] = row3 - row2;
    for (Vec4& p : planes_) {
        const float len = glm::length(Vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes_) {
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

#include "platform/data/MeshData.h"

#include <algorithm>

void MeshData::Bounds(Vec3& min, Vec3& max) const {
    if (positions.empty()) {
        min = max = Vec3(0.0f);
        return;
    }
    min = max = positions.front();
    for (const Vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

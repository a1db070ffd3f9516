#include "platform/data/MeshData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/Log.h"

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

namespace {

bool Finite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

template <class V>
bool CheckArray(const std::vector<V>& values, const char* what, const std::string& source, float limit) {
    constexpr int kCount = static_cast<int>(sizeof(V) / sizeof(float));
    for (size_t i = 0; i < values.size(); ++i) {
        const float* v = &values[i][0];
        const bool finite = Finite(v, kCount);
        bool inRange = true;
        for (int c = 0; finite && c < kCount; ++c) inRange = inRange && std::fabs(v[c]) <= limit;
        if (finite && inRange) continue;
        Log::Error("mesh " + source + " has " + (finite ? "an absurd " : "a non-finite ") + what + " at vertex " +
                   std::to_string(i) + (finite ? " (beyond " + std::to_string(static_cast<int>(limit)) + " units)" : "") +
                   "; not loaded");
        return false;
    }
    return true;
}

}  // namespace

bool CheckMeshValues(const MeshData& mesh, const std::string& source) {
    constexpr float kAny = std::numeric_limits<float>::max();
    return CheckArray(mesh.positions, "position", source, kMaxMeshCoordinate) &&
           CheckArray(mesh.normals, "normal", source, kAny) && CheckArray(mesh.colors, "colour", source, kAny) &&
           CheckArray(mesh.uvs, "texture coordinate", source, kAny);
}

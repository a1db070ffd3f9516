/*
 * Keeps a mesh in one of two states: its arrays in memory, or only the compact bytes with counts
 * and bounds measured beforehand. KeepCompactOnly enters the packed state, RestoreArrays decodes
 * the bytes back into the arrays, and PackArraysAway drops them again without a new encoding,
 * since the bytes are kept. The packed_ flag decides where counts and bounds are read from.
 * CheckMeshValues stands apart: it tests the numbers of a mesh whose arrays are in place.
 */
#include "platform/data/MeshData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/Log.h"
#include "platform/data/MeshCodec.h"

struct MeshData::Compact {
    std::string bytes;
    Vec3 min{0.0f}, max{0.0f};
    size_t vertices = 0;
    size_t triangles = 0;
};

size_t MeshData::triangleCount() const { return packed_ ? compact_->triangles : indices.size() / 3; }

size_t MeshData::vertexCount() const { return packed_ ? compact_->vertices : positions.size(); }

void MeshData::Bounds(Vec3& min, Vec3& max) const {
    if (packed_) {
        min = compact_->min;
        max = compact_->max;
        return;
    }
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

// Call it with the arrays in place: the counts come straight from the vectors, which are empty
// once packed. They are taken before PackArraysAway empties the vectors, and compact_ is set
// before it too, because without one it does nothing.
void MeshData::KeepCompactOnly(std::string compact) {
    auto kept = std::make_shared<Compact>();
    kept->bytes = std::move(compact);
    Bounds(kept->min, kept->max);
    kept->vertices = positions.size();
    kept->triangles = indices.size() / 3;
    compact_ = std::move(kept);
    PackArraysAway();
}

bool MeshData::ArraysInPlace() const { return !packed_; }

bool MeshData::RestoreArrays() const {
    if (!packed_) return true;
    std::string error;
    std::shared_ptr<MeshData> read = MeshCodec::Decode(compact_->bytes, error);
    // Decoding fills a separate mesh, so on failure this one is untouched and stays packed.
    if (!read || read->positions.size() != compact_->vertices) {
        Log::Error("mesh '" + name + "' no longer reads from its compact form" + (error.empty() ? "" : ": " + error));
        return false;
    }
    // Only whether the arrays are in memory changes, never what they hold. Only a mesh given
    // its compact form (through a non-const call) gets here, so it is no const object.
    auto& self = const_cast<MeshData&>(*this);
    self.positions = std::move(read->positions);
    self.normals = std::move(read->normals);
    self.colors = std::move(read->colors);
    self.uvs = std::move(read->uvs);
    self.indices = std::move(read->indices);
    self.packed_ = false;
    return true;
}

void MeshData::PackArraysAway() const {
    if (!compact_ || packed_) return;
    auto& self = const_cast<MeshData&>(*this);
    // Swapped with empty ones: clear() would keep their memory.
    std::vector<Vec3>().swap(self.positions);
    std::vector<Vec3>().swap(self.normals);
    std::vector<Color>().swap(self.colors);
    std::vector<Vec2>().swap(self.uvs);
    std::vector<uint32_t>().swap(self.indices);
    self.packed_ = true;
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
    // Each element is read as a run of floats: three floats give 3, two give 2.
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
    // No finite float lies beyond this, so for these arrays only the finiteness test can fail.
    constexpr float kAny = std::numeric_limits<float>::max();
    // The chain stops at the first bad array, which keeps it to one log line.
    return CheckArray(mesh.positions, "position", source, kMaxMeshCoordinate) &&
           CheckArray(mesh.normals, "normal", source, kAny) && CheckArray(mesh.colors, "colour", source, kAny) &&
           CheckArray(mesh.uvs, "texture coordinate", source, kAny);
}

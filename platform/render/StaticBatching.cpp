/*
 * Bakes the geometry of many static renderers into a few meshes held in the root's space. One walk
 * over the renderers sorts them into groups by material and cell and appends their vertices and
 * triangles; only then are the sources disabled and one child per group created. Disabled sources
 * fail the filter at the top of the walk, so a later call does not merge them twice.
 */
#include "platform/render/StaticBatching.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/render/MeshRenderer.h"

namespace StaticBatching {

int Combine(GameObject& root, float cellSize) {
    if (cellSize <= 0.0f) cellSize = 80.0f;
    const Mat4 rootInverse = glm::inverse(root.transform().localToWorldMatrix());
    using Key = std::tuple<const Material*, int, int>;
    struct Group {
        MaterialHandle material;
        std::shared_ptr<MeshData> mesh;
    };
    std::map<Key, Group> groups;
    std::vector<MeshRenderer*> merged;

    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->isStatic || !r->isActiveAndEnabled() || !r->mesh || !r->material || r->mesh->positions.empty()) continue;
        const MeshData& src = *r->mesh;
        const Mat4 toRoot = rootInverse * r->transform().localToWorldMatrix();
        // The inverse transpose keeps normals at right angles to their surfaces under uneven
        // scaling.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toRoot)));
        Vec3 lo, hi;
        src.Bounds(lo, hi);
        const Vec3 centre = Vec3(toRoot * Vec4((lo + hi) * 0.5f, 1.0f));
        // The centre of its bounds puts a whole mesh into one cell, even if it reaches into the
        // next. `floor` keeps the two sides of zero apart: with cells of 80, x = -10 falls in cell
        // -1 and x = 10 in cell 0, where a plain cast would give 0 for both.
        const Key key{r->material.get(), static_cast<int>(std::floor(centre.x / cellSize)),
                      static_cast<int>(std::floor(centre.z / cellSize))};
        Group& g = groups[key];
        if (!g.mesh) {
            g.material = r->material;
            g.mesh = std::make_shared<MeshData>();
            g.mesh->name = "StaticBatch " + r->material->name;
        }
        MeshData& dst = *g.mesh;
        const auto base = static_cast<uint32_t>(dst.positions.size());
        const bool flips = glm::determinant(glm::mat3(toRoot)) < 0.0f;  // mirrored: keep faces outward
        for (size_t i = 0; i < src.positions.size(); ++i) {
            dst.positions.push_back(Vec3(toRoot * Vec4(src.positions[i], 1.0f)));
            // Missing normals, colours and uvs get defaults, so these arrays stay as long as
            // `positions` and one `base` fits them all.
            const Vec3 n = i < src.normals.size() ? src.normals[i] : math::Up();
            dst.normals.push_back(glm::normalize(normalMatrix * n));
            dst.colors.push_back(i < src.colors.size() ? src.colors[i] : Color(1.0f));
            dst.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2(0.0f));
        }
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            // An index past its own mesh would, once `base` is added, reach into the vertices of
            // another one.
            if (a >= src.positions.size() || b >= src.positions.size() || c >= src.positions.size()) continue;
            dst.indices.push_back(base + a);
            // Swapping two corners turns the winding back after a mirroring transform has reversed
            // it.
            dst.indices.push_back(base + (flips ? c : b));
            dst.indices.push_back(base + (flips ? b : c));
        }
        merged.push_back(r);
    }
    for (MeshRenderer* r : merged) r->SetEnabled(false);
    int created = 0;
    for (auto& [key, group] : groups) {
        GameObject& go = GameObject::Create("StaticBatch", &root.transform());
        // The root's layer applies, whatever layers the merged renderers had.
        go.layer = root.layer;
        // Not marked static itself, so a second pass over the stage leaves it alone.
        go.AddComponent<MeshRenderer>(group.mesh, group.material);
        ++created;
    }
    Log::Debug("static batching: " + std::to_string(merged.size()) + " renderers into " + std::to_string(created));
    return created;
}

}  // namespace StaticBatching

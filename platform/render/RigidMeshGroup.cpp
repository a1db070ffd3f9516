#include "platform/render/RigidMeshGroup.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

/// Opaque and without a texture. A textured part keeps its own material: a camera's
/// picture finds the surfaces that show it by their material, and see-through parts
/// are sorted one by one, far to near.
bool Mergeable(const Material* m) {
    return m && !m->mainTexture && !m->screenSpaceTexture && m->mode != ShadingMode::Transparent;
}

/// Carries nothing but mesh renderers: no behaviour of its own that might move it.
bool OnlyRenderers(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (!dynamic_cast<const MeshRenderer*>(component.get())) return false;
    }
    return true;
}

template <class T>
void Append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

/// Merged meshes by what they are made of, so that models with the same parts in the
/// same places and colours share one. An entry holds the parts' meshes, so that no
/// address in a key can be taken by another mesh while the entry lives.
struct SharedMesh {
    std::weak_ptr<const MeshData> merged;
    std::vector<MeshHandle> sources;
};

std::unordered_map<std::string, SharedMesh>& MeshCache() {
    static std::unordered_map<std::string, SharedMesh> cache;
    return cache;
}

/// The white material the merged meshes of one shading are drawn with (their colours
/// are in the vertices), shared by every group.
MaterialHandle MergedMaterial(ShadingMode mode, bool doubleSided, bool fog) {
    static std::map<int, std::weak_ptr<Material>> made;
    const int key = static_cast<int>(mode) * 4 + (doubleSided ? 2 : 0) + (fog ? 1 : 0);
    if (MaterialHandle existing = made[key].lock()) return existing;
    MaterialHandle material =
        Material::Make(Color(1.0f), mode, mode == ShadingMode::Lit ? "Merged parts, lit" : "Merged parts, unlit");
    material->doubleSided = doubleSided;
    material->fog = fog;
    made[key] = material;
    return material;
}

/// One part as the merged mesh takes it in.
struct Piece {
    const MeshData* mesh;
    Mat4 toRoot;
    Color color;
};

/// A vertex of a part: where it is, which way it faces and its colour.
struct Corner {
    Vec3 position;
    Vec3 normal;
    Color color;
    bool operator==(const Corner&) const = default;
};

struct CornerHash {
    size_t operator()(const Corner& c) const {
        size_t h = 1469598103934665603ull;
        for (const float f : {c.position.x, c.position.y, c.position.z, c.normal.x, c.normal.y, c.normal.z})
            h = (h ^ std::hash<float>{}(f)) * 1099511628211ull;
        return h;
    }
};

/// The pieces as one mesh in the root's space, each one's colour in its vertices. The
/// corners a piece's triangles share (same place, facing and colour) become one vertex.
MeshHandle BuildMerged(const std::vector<Piece>& pieces, std::string name) {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = std::move(name);
    size_t vertices = 0, indices = 0;
    for (const Piece& piece : pieces) {
        piece.mesh->RestoreArrays();  // a mesh from a stage's pack may wait in its compact form
        vertices += piece.mesh->positions.size();
        indices += piece.mesh->indices.size();
    }
    mesh->positions.reserve(vertices);
    mesh->normals.reserve(vertices);
    mesh->colors.reserve(vertices);
    mesh->indices.reserve(indices);
    std::unordered_map<Corner, uint32_t, CornerHash> made;
    std::vector<uint32_t> remap;
    for (const Piece& piece : pieces) {
        const MeshData& src = *piece.mesh;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(piece.toRoot)));
        const bool flips = glm::determinant(glm::mat3(piece.toRoot)) < 0.0f;  // mirrored: faces stay outward
        made.clear();
        remap.assign(src.positions.size(), 0);
        for (size_t i = 0; i < src.positions.size(); ++i) {
            const Corner corner{src.positions[i], i < src.normals.size() ? src.normals[i] : math::Up(),
                                piece.color * (i < src.colors.size() ? src.colors[i] : Color(1.0f))};
            auto [it, added] = made.try_emplace(corner, static_cast<uint32_t>(mesh->positions.size()));
            remap[i] = it->second;
            if (!added) continue;
            mesh->positions.push_back(Vec3(piece.toRoot * Vec4(corner.position, 1.0f)));
            mesh->normals.push_back(glm::normalize(normalMatrix * corner.normal));
            mesh->colors.push_back(corner.color);
        }
        const size_t count = src.positions.size();
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            if (a >= count || b >= count || c >= count) continue;
            mesh->indices.push_back(remap[a]);
            mesh->indices.push_back(remap[flips ? c : b]);
            mesh->indices.push_back(remap[flips ? b : c]);
        }
    }
    return mesh;
}

}  // namespace

void RigidMeshGroup::Start() {
    // Nothing is ever drawn in a headless run: the parts stay as they are, unwatched.
    if (Engine::Get().config().drawsFrames) Rebuild();
}

bool RigidMeshGroup::TooBig(const MeshRenderer& renderer) const {
    return renderer.mesh && renderer.mesh->positions.size() > static_cast<size_t>(std::max(maxPartVertices, 0));
}

bool RigidMeshGroup::PoseInRoot(const Transform& part, Mat4& out) const {
    const Transform* root = &transform();
    Mat4 pose(1.0f);
    const Transform* t = &part;
    for (; t && t != root; t = t->parent()) pose = math::TRS(t->localPosition(), t->localRotation(), t->localScale()) * pose;
    out = pose;
    return t == root;
}

bool RigidMeshGroup::Shown(const Transform& part) const {
    for (const Transform* t = &part; t && t != &transform(); t = t->parent()) {
        if (!t->gameObject().activeSelf()) return false;
    }
    return true;
}

void RigidMeshGroup::Rebuild() {
    // The parts merged so far draw again until they are gathered anew.
    for (Part& part : parts_) {
        if (MeshRenderer* r = part.renderer.Get(); r && !part.alone) r->SetEnabled(true);
    }
    parts_.clear();
    const Transform* root = &transform();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        if (!r->enabled() || r->isMarkedForDestroy() || r->gameObject().isMarkedForDestroy()) continue;
        if (std::any_of(batches_.begin(), batches_.end(), [r](const Batch& b) { return b.renderer.Get() == r; })) continue;
        if (!Mergeable(r->material.get()) || TooBig(*r)) continue;
        bool plain = true;
        for (const Transform* t = &r->transform(); t != root; t = t->parent()) {
            const GameObject& object = t->gameObject();
            plain = plain && OnlyRenderers(object) &&
                    std::none_of(keepApart.begin(), keepApart.end(), [&object](const Ref<GameObject>& kept) { return kept.Get() == &object; });
        }
        if (!plain) continue;
        Part part;
        part.renderer = r;
        part.shown = Shown(r->transform());
        PoseInRoot(r->transform(), part.toRoot);
        for (const Transform* t = &r->transform(); t != root; t = t->parent())
            part.chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
        r->SetEnabled(false);
        parts_.push_back(std::move(part));
        Changed(parts_.back(), root);  // takes in the mesh and the material
    }
    Merge();
}

void RigidMeshGroup::LeaveAlone(Part& part) {
    part.alone = true;
    if (MeshRenderer* r = part.renderer.Get()) r->SetEnabled(true);
}

bool RigidMeshGroup::Changed(Part& part, const Transform* root) {
    if (part.alone) return false;
    MeshRenderer* r = part.renderer.Get();
    if (!r || r->isMarkedForDestroy() || r->gameObject().isMarkedForDestroy()) {
        part.alone = true;  // gone with its object
        return true;
    }
    // Looked at every frame, so it only compares: each local pose up to the root as it
    // was merged, and whether the objects on the way are active.
    bool moved = false, shown = true;
    const Transform* t = &r->transform();
    for (const Link& link : part.chain) {
        if (t != link.transform || t->localPosition() != link.position || t->localRotation() != link.rotation ||
            t->localScale() != link.scale) {
            moved = true;
            break;
        }
        shown = shown && t->gameObject().activeSelf();
        t = t->parent();
    }
    // Moved against the root (or away from under it), enabled again by someone else, or
    // given a material or a mesh that cannot be merged: from now on the part draws on its own.
    if (moved || t != root || r->enabled() || !Mergeable(r->material.get()) || TooBig(*r)) {
        LeaveAlone(part);
        return true;
    }
    const Material& m = *r->material;
    const uint64_t meshVersion = r->mesh ? r->mesh->version : 0;
    const Look look{m.mode, m.doubleSided, m.fog, r->gameObject().layer, r->neverCull};
    const uint64_t farVersion = r->farMesh ? r->farMesh->version : 0;
    if (r->mesh == part.mesh && meshVersion == part.meshVersion && r->farMesh == part.farMesh &&
        farVersion == part.farVersion && r->farDistance == part.farDistance && r->material == part.material &&
        m.color == part.color && look == part.look && shown == part.shown)
        return false;
    part.mesh = r->mesh;
    part.meshVersion = meshVersion;
    part.farMesh = r->farMesh;
    part.farVersion = farVersion;
    part.farDistance = r->farDistance;
    part.material = r->material;
    part.color = m.color;
    part.look = look;
    part.shown = shown;
    return true;
}

void RigidMeshGroup::LateUpdate() {
    bool changed = false;
    const Transform* root = &transform();
    for (Part& part : parts_) changed = Changed(part, root) || changed;
    if (changed) Merge();
}

MeshHandle RigidMeshGroup::SharedMerge(const std::vector<const Part*>& parts, bool far) const {
    auto mesh = [far](const Part& part) -> const MeshHandle& { return far && part.farMesh ? part.farMesh : part.mesh; };
    std::string key;
    key.reserve(parts.size() * 96 + 1);
    key.push_back(far ? 'f' : 'n');
    for (const Part* part : parts) {
        Append(key, mesh(*part).get());
        Append(key, mesh(*part)->version);
        Append(key, part->toRoot);
        Append(key, part->color);
    }
    auto& cache = MeshCache();
    if (auto found = cache.find(key); found != cache.end()) {
        if (MeshHandle merged = found->second.merged.lock()) return merged;
    }
    std::vector<Piece> pieces;
    SharedMesh entry;
    for (const Part* part : parts) {
        pieces.push_back({mesh(*part).get(), part->toRoot, part->color});
        entry.sources.push_back(mesh(*part));
    }
    MeshHandle merged = BuildMerged(pieces, std::string(far ? "Merged far " : "Merged ") + gameObject().name);
    Log::Debug("rigid group '" + gameObject().name + "': " + std::to_string(pieces.size()) + " parts merged into " +
               std::to_string(merged->positions.size()) + " vertices" + (far ? " (far)" : ""));
    entry.merged = merged;
    std::erase_if(cache, [](const auto& e) { return e.second.merged.expired(); });
    cache[key] = std::move(entry);
    return merged;
}

void RigidMeshGroup::Merge() {
    struct Group {
        Look look;
        std::vector<const Part*> parts;
    };
    std::vector<Group> groups;
    for (const Part& part : parts_) {
        if (part.alone || !part.shown || !part.mesh || part.mesh->positions.empty()) continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&part](const Group& g) { return g.look == part.look; });
        if (it == groups.end()) it = groups.insert(groups.end(), Group{part.look, {}});
        it->parts.push_back(&part);
    }

    std::vector<Batch> kept;
    for (const Group& group : groups) {
        const MeshHandle merged = SharedMerge(group.parts, false);
        // A far version when any part has a coarser far mesh, swapped in from the nearest
        // of their distances.
        bool anyFar = false;
        float farDistance = 0.0f;
        for (const Part* part : group.parts) {
            if (!part->farMesh) continue;
            farDistance = anyFar ? std::min(farDistance, part->farDistance) : part->farDistance;
            anyFar = true;
        }
        const MeshHandle farMerged = anyFar ? SharedMerge(group.parts, true) : nullptr;

        // The renderer of this look from the last merge, or a new one.
        Batch batch{group.look, {}};
        auto old = std::find_if(batches_.begin(), batches_.end(),
                                [&group](const Batch& b) { return b.renderer && b.look == group.look; });
        if (old != batches_.end()) {
            batch.renderer = old->renderer;
            old->renderer.Reset();
        } else {
            GameObject& carrier = GameObject::Create(kMergedName, &transform());
            carrier.layer = group.look.layer;
            batch.renderer = &carrier.AddComponent<MeshRenderer>();
        }
        MeshRenderer& r = *batch.renderer;
        r.mesh = merged;
        r.farMesh = farMerged;
        r.farDistance = farDistance;
        r.material = MergedMaterial(group.look.mode, group.look.doubleSided, group.look.fog);
        r.neverCull = group.look.neverCull;
        kept.push_back(std::move(batch));
    }
    for (Batch& unused : batches_) {
        if (MeshRenderer* r = unused.renderer.Get()) GameObject::Destroy(&r->gameObject());
    }
    batches_ = std::move(kept);
}

std::vector<MeshRenderer*> RigidMeshGroup::mergedRenderers() const {
    std::vector<MeshRenderer*> out;
    for (const Batch& b : batches_) {
        if (MeshRenderer* r = b.renderer.Get()) out.push_back(r);
    }
    return out;
}

int RigidMeshGroup::mergedPartCount() const {
    return static_cast<int>(std::count_if(parts_.begin(), parts_.end(), [](const Part& p) {
        return !p.alone && p.shown && p.mesh && !p.mesh->positions.empty();
    }));
}

GAME_COMPONENT(RigidMeshGroup, field("keepApart", &RigidMeshGroup::keepApart),
               field("maxPartVertices", &RigidMeshGroup::maxPartVertices));

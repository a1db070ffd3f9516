/*
 * Finds what each camera has to draw by testing world bounding spheres against a sight distance
 * and a frustum. One gather per frame refreshes the spheres and sorts the enabled renderers into a
 * plain list of moving ones and a grid of static ones. The culls change nothing and read only what
 * the last gather left, so the gather has to come first. Their draw items can then be split and
 * sorted for drawing, or marked as seen until the next gather clears the marks.
 */
#include "platform/render/SceneCuller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/ActiveList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

bool BeyondSight(float distance, float radius, const Camera& camera, const RenderSettings& settings) {
    const float nearest = distance - radius;
    if (nearest > camera.farClip) return true;
    // An end at or before the start switches the fog limit off. The sphere's nearest point
    // decides: at distance 120 with radius 30 it is at 90, so a limit of 100 keeps it.
    return settings.fog && settings.fogEnd > settings.fogStart && nearest > settings.fogEnd;
}

const SceneCuller::Bounds& SceneCuller::LocalBounds(const std::shared_ptr<const MeshData>& mesh) {
    // A mesh met for the first time gets an empty entry here, whose expired weak pointer forces
    // the fill below.
    Bounds& b = bounds_[mesh.get()];
    // The key is a bare address, which a new mesh may take over from a freed one. The version
    // alone could match by chance, so the weak pointer has to name this very mesh too.
    if (b.version != mesh->version || b.mesh.expired() || b.mesh.lock() != mesh) {
        Vec3 lo, hi;
        mesh->Bounds(lo, hi);
        b.centre = (lo + hi) * 0.5f;
        b.lo = lo;
        b.hi = hi;
        // Half the box's diagonal: a box of 2 x 2 x 1 has a diagonal of 3 and so a radius of 1.5.
        b.radius = glm::length(hi - lo) * 0.5f;
        b.version = mesh->version;
        b.mesh = mesh;
    }
    return b;
}

namespace {

/// Drawn at all: active, enabled, not being destroyed, with triangles.
bool Drawable(const MeshRenderer& r) { return r.isActiveAndEnabled() && r.mesh && r.mesh->triangleCount() > 0; }

/// Kept in the grid: static, and culled like everything else.
bool InGrid(const MeshRenderer& r) { return r.isStatic && !r.neverCull; }

}  // namespace

bool SceneCuller::Refresh(MeshRenderer& r) {
    MeshRenderer::WorldBounds& wb = r.worldBounds;
    const Transform& t = r.transform();
    // The mesh is dereferenced here, so callers check that there is one first.
    if (wb.pose == t.poseVersion() && wb.mesh == r.mesh.get() && wb.meshVersion == r.mesh->version) return false;
    const Bounds& b = LocalBounds(r.mesh);
    const Mat4& model = t.localToWorldMatrix();
    // The longest matrix column is the largest scale of the three axes. A scale of (1, 3, 2) turns
    // a radius of 1.5 into 4.5, so uneven scaling does not push the mesh out of its sphere.
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    wb.centre = Vec3(model * Vec4(b.centre, 1.0f));
    wb.radius = b.radius * scale;
    wb.pose = t.poseVersion();
    wb.mesh = r.mesh.get();
    wb.meshVersion = r.mesh->version;
    return true;
}

// Sorts renderers into cells by the centre of their world bounds, which must be up to date before
// the call.
void SceneCuller::BuildGrid(const std::vector<MeshRenderer*>& statics) {
    cells_.clear();
    std::unordered_map<int64_t, size_t> cellOf;
    struct Box {
        // Starts inside out, so the first sphere replaces both corners.
        Vec3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    };
    std::vector<Box> boxes;
    for (MeshRenderer* r : statics) {
        if (!r->mesh || r->mesh->triangleCount() == 0) continue;
        // Gather compares the count of watched pose changes to learn that a static renderer moved,
        // so each one placed in the grid has to be watched.
        r->transform().SetWatched(true);
        const MeshRenderer::WorldBounds& wb = r->worldBounds;
        // Rounds down, not towards zero: x = -10 falls in cell -1 and x = 10 in cell 0, where a
        // plain cast would put both in cell 0.
        const auto cx = static_cast<int64_t>(std::floor(wb.centre.x / kCellSize));
        const auto cz = static_cast<int64_t>(std::floor(wb.centre.z / kCellSize));
        // Column in the high half, row in the low half. Without the mask, the sign bits of a
        // negative row would spill into the column.
        const int64_t key = (cx << 32) ^ (cz & 0xffffffff);
        auto [it, added] = cellOf.try_emplace(key, cells_.size());
        if (added) {
            cells_.emplace_back();
            boxes.emplace_back();
        }
        cells_[it->second].renderers.push_back(r);
        Box& box = boxes[it->second];
        // The box grows around whole spheres, not the cell's square, so a large prop that reaches
        // over the edge is still covered when the cell is tested.
        box.lo = glm::min(box.lo, wb.centre - Vec3(wb.radius));
        box.hi = glm::max(box.hi, wb.centre + Vec3(wb.radius));
    }
    for (size_t i = 0; i < cells_.size(); ++i) {
        cells_[i].centre = (boxes[i].lo + boxes[i].hi) * 0.5f;
        cells_[i].radius = glm::length(boxes[i].hi - boxes[i].lo) * 0.5f;
    }
}

void SceneCuller::Gather(const Scene& scene) {
    (void)scene;  // the enabled renderers and shadows are listed as they are enabled
    // Every 300th gather drops the bounds of freed meshes, which would otherwise pile up.
    if (++gatherCount_ % 300 == 0) {
        std::erase_if(bounds_, [](const auto& entry) { return entry.second.mesh.expired(); });
    }
    // What was seen last frame is unseen until the main camera draws it again.
    for (const Ref<MeshRenderer>& seen : seen_) {
        if (MeshRenderer* r = seen.Get()) r->wasVisible = false;
    }
    seen_.clear();
    // The split into static and moving renderers changes only when one is enabled or disabled.
    if (!split_ || listVersion_ != ActiveList<MeshRenderer>::version()) {
        moving_.clear();
        statics_.clear();
        for (MeshRenderer* r : ActiveList<MeshRenderer>::All()) (InGrid(*r) ? statics_ : moving_).push_back(r);
        listVersion_ = ActiveList<MeshRenderer>::version();
        split_ = true;
        // The cells still point at renderers from the old split, so they must be rebuilt before
        // any cull.
        gridValid_ = false;
    }
    // Static renderers are looked at again only when one of them moved.
    if (!gridValid_ || watchedChanges_ != Transform::watchedPoseChanges()) {
        // The count does not say which renderer moved, so all are asked; Refresh returns early for
        // those that did not. This comes before BuildGrid, which places them by these bounds.
        for (MeshRenderer* r : statics_) {
            if (r->mesh && r->mesh->triangleCount() > 0) Refresh(*r);
        }
        BuildGrid(statics_);
        watchedChanges_ = Transform::watchedPoseChanges();
        gridValid_ = true;
    }
    gatheredCount_ = 0;
    for (const Cell& cell : cells_) gatheredCount_ += cell.renderers.size();
    for (MeshRenderer* r : moving_) {
        if (!Drawable(*r)) continue;
        Refresh(*r);
        ++gatheredCount_;
    }
    shadows_.clear();
    for (BlobShadow* s : ActiveList<BlobShadow>::All()) {
        if (s->isActiveAndEnabled()) shadows_.push_back(s);
    }
}

void SceneCuller::MarkSeen(const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
        item.renderer->wasVisible = true;
        seen_.emplace_back(item.renderer);
    }
}

std::vector<DrawItem> SceneCuller::Cull(const Camera& camera, float aspect, const RenderSettings& settings,
                                        const Texture* exclude, const Mat4* part) const {
    std::vector<DrawItem> out;
    CullInto(out, camera, aspect, settings, exclude, part);
    return out;
}

void SceneCuller::CullInto(std::vector<DrawItem>& out, const Camera& camera, float aspect,
                           const RenderSettings& settings, const Texture* exclude, const Mat4* part) const {
    out.clear();
    const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    // `part` is applied after the projection, in clip space. One that maps x to 2x + w stretches
    // the left half, -1 to 0, over the full -1 to 1, so only that half passes.
    const Frustum frustum(part ? *part * viewProjection : viewProjection);
    const Vec3 eye = camera.transform().position();
    auto consider = [&](MeshRenderer& r) {
        // The mask keeps the shift below 32, beyond which it is undefined; layer 33 therefore
        // shares a bit with layer 1.
        if (!(camera.cullingMask & (1u << (r.gameObject().layer & 31)))) return;
        if (exclude && r.material && r.material->mainTexture.get() == exclude) return;
        const MeshRenderer::WorldBounds& wb = r.worldBounds;
        const float distance = glm::length(wb.centre - eye);
        // `neverCull` skips the distance and frustum tests only; the layer mask and the excluded
        // texture still apply.
        if (!r.neverCull && (BeyondSight(distance, wb.radius, camera, settings) || !frustum.Intersects(wb.centre, wb.radius)))
            return;
        out.push_back({&r, r.transform().localToWorldMatrix(), wb.centre, wb.radius, distance});
    };
    for (MeshRenderer* r : moving_) {
        if (Drawable(*r)) consider(*r);
    }
    for (const Cell& cell : cells_) {
        // A rejected cell drops its whole list untested. Its sphere holds those of its members, so
        // none in view is lost.
        if (BeyondSight(glm::length(cell.centre - eye), cell.radius, camera, settings) ||
            !frustum.Intersects(cell.centre, cell.radius))
            continue;
        for (MeshRenderer* r : cell.renderers) {
            if (Drawable(*r) && InGrid(*r)) consider(*r);
        }
    }
}

void SceneCuller::CullShadows(std::vector<BlobShadow*>& out, const Camera& camera, float aspect,
                              const RenderSettings& settings) const {
    out.clear();
    const Frustum frustum(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    const Vec3 eye = camera.transform().position();
    for (BlobShadow* s : shadows_) {
        const Vec3 p = s->transform().position();
        // The factor is just over the square root of 2, so a square's corners lie within it. Half
        // sizes of 1 and 2 with a drop of 3 give 2 * 1.5 + 3 = 6.
        const float radius = std::max(s->halfSize.x, s->halfSize.y) * 1.5f + s->drop;
        if (BeyondSight(glm::length(p - eye), radius, camera, settings) || !frustum.Intersects(p, radius)) continue;
        out.push_back(s);
    }
}

void SceneCuller::SortForDrawing(const std::vector<DrawItem>& items, std::vector<DrawItem>& opaque,
                                 std::vector<DrawItem>& transparent) {
    opaque.clear();
    transparent.clear();
    for (const DrawItem& item : items) {
        // A renderer with no material counts as opaque and, below, as untextured.
        const Material* m = item.renderer->material.get();
        (m && m->mode == ShadingMode::Transparent ? transparent : opaque).push_back(item);
    }
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        const Material* ma = a.renderer->material.get();
        const Material* mb = b.renderer->material.get();
        // Plain materials first, then textured ones: one change of program per pass.
        const bool ta = ma && ma->mainTexture, tb = mb && mb->mainTexture;
        if (ta != tb) return tb;
        // Comparing addresses only brings equal materials together; the order between materials
        // has no meaning and may differ from run to run.
        if (ma != mb) return ma < mb;
        return a.distance < b.distance;  // near first: the depth test rejects more of what follows
    });
    // Blending needs what lies behind to be drawn already, so the farthest goes first, whatever
    // its material.
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

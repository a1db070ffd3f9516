#include "platform/render/SceneCuller.h"

#include <algorithm>

#include "platform/scene/ActiveList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

bool BeyondSight(float distance, float radius, const Camera& camera, const RenderSettings& settings) {
    const float nearest = distance - radius;
    if (nearest > camera.farClip) return true;
    return settings.fog && settings.fogEnd > settings.fogStart && nearest > settings.fogEnd;
}

const SceneCuller::Bounds& SceneCuller::LocalBounds(const std::shared_ptr<const MeshData>& mesh) {
    Bounds& b = bounds_[mesh.get()];
    if (b.version != mesh->version || b.mesh.expired() || b.mesh.lock() != mesh) {
        Vec3 lo, hi;
        mesh->Bounds(lo, hi);
        b.centre = (lo + hi) * 0.5f;
        b.lo = lo;
        b.hi = hi;
        b.radius = glm::length(hi - lo) * 0.5f;
        b.version = mesh->version;
        b.mesh = mesh;
    }
    return b;
}

void SceneCuller::Gather(const Scene& scene) {
    gathered_.clear();
    shadows_.clear();
    if (++gatherCount_ % 300 == 0) {
        std::erase_if(bounds_, [](const auto& entry) { return entry.second.mesh.expired(); });
    }
    (void)scene;  // the enabled renderers and shadows are listed as they are enabled
    for (MeshRenderer* r : ActiveList<MeshRenderer>::All()) {
        r->wasVisible = false;
        if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty()) continue;
        const Bounds& b = LocalBounds(r->mesh);
        const Mat4& model = r->transform().localToWorldMatrix();
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        gathered_.push_back({r, model, Vec3(model * Vec4(b.centre, 1.0f)), b.radius * scale});
    }
    for (BlobShadow* s : ActiveList<BlobShadow>::All()) {
        if (s->isActiveAndEnabled()) shadows_.push_back(s);
    }
}

std::vector<DrawItem> SceneCuller::Cull(const Camera& camera, float aspect, const RenderSettings& settings,
                                        const Texture* exclude, const Mat4* part) {
    std::vector<DrawItem> out;
    const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Frustum frustum(part ? *part * viewProjection : viewProjection);
    const Vec3 eye = camera.transform().position();
    for (const Gathered& g : gathered_) {
        MeshRenderer& r = *g.renderer;
        if (!(camera.cullingMask & (1u << (r.gameObject().layer & 31)))) continue;
        if (exclude && r.material && r.material->mainTexture.get() == exclude) continue;
        const float distance = glm::length(g.centre - eye);
        if (!r.neverCull && (BeyondSight(distance, g.radius, camera, settings) || !frustum.Intersects(g.centre, g.radius)))
            continue;
        out.push_back({&r, g.model, g.centre, g.radius, distance});
    }
    return out;
}

std::vector<BlobShadow*> SceneCuller::CullShadows(const Camera& camera, float aspect,
                                                  const RenderSettings& settings) const {
    std::vector<BlobShadow*> out;
    const Frustum frustum(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    const Vec3 eye = camera.transform().position();
    for (BlobShadow* s : shadows_) {
        const Vec3 p = s->transform().position();
        const float radius = std::max(s->halfSize.x, s->halfSize.y) * 1.5f + s->drop;
        if (BeyondSight(glm::length(p - eye), radius, camera, settings) || !frustum.Intersects(p, radius)) continue;
        out.push_back(s);
    }
    return out;
}

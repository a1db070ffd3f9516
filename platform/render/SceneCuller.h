#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Object.h"

class Camera;
class MeshRenderer;
class BlobShadow;
class RenderSettings;
class Scene;
class Texture;
struct MeshData;

/// One renderer that a camera will draw this frame.
struct DrawItem {
    MeshRenderer* renderer = nullptr;
    Mat4 model{1.0f};
    /// World bounding sphere.
    Vec3 centre{0.0f};
    float radius = 0.0f;
    /// From the camera to the sphere's centre.
    float distance = 0.0f;
};

/// Decides what each camera draws: gathers the enabled renderers once per frame,
/// then culls them per camera against its frustum, its far distance and the fog's
/// end (fog hides anything beyond it anyway). A renderer's world bounds are worked out
/// again only when it moved; static renderers sit in a grid of cells, so a camera
/// tests a cell before anything in it and a stage's far props cost next to nothing.
/// GL-free, so it runs headless.
class SceneCuller {
public:
    /// Gathers every active renderer with a mesh, and every active blob shadow.
    void Gather(const Scene& scene);
    /// The gathered renderers that `camera` sees at that aspect (width / height),
    /// leaving out those whose material samples `exclude` (a camera never draws its own target).
    /// `part`, when given, narrows the view to a part of it (a matrix on its clip space).
    std::vector<DrawItem> Cull(const Camera& camera, float aspect, const RenderSettings& settings,
                               const Texture* exclude = nullptr, const Mat4* part = nullptr) const;
    /// The same into `out` (cleared first; the renderer reuses its lists frame after frame).
    void CullInto(std::vector<DrawItem>& out, const Camera& camera, float aspect, const RenderSettings& settings,
                  const Texture* exclude = nullptr, const Mat4* part = nullptr) const;
    /// The blob shadows `camera` sees, into `out` (cleared first).
    void CullShadows(std::vector<BlobShadow*>& out, const Camera& camera, float aspect,
                     const RenderSettings& settings) const;
    /// Splits what a camera draws into its opaque surfaces, in the order that changes the
    /// least state (plain materials, then textured ones, each material near to far), and
    /// its see-through ones, far to near. The lists are cleared first.
    static void SortForDrawing(const std::vector<DrawItem>& items, std::vector<DrawItem>& opaque,
                               std::vector<DrawItem>& transparent);
    /// Sets `wasVisible` on what the main camera draws (cleared again at the next gather).
    void MarkSeen(const std::vector<DrawItem>& items);

    size_t gatheredCount() const { return gatheredCount_; }

    /// Local bounding sphere and box of a mesh (cached per mesh and version).
    struct Bounds {
        Vec3 centre{0.0f};
        float radius = 0.0f;
        /// The box the sphere holds.
        Vec3 lo{0.0f}, hi{0.0f};
        uint64_t version = 0;
        std::weak_ptr<const MeshData> mesh;
    };
    const Bounds& LocalBounds(const std::shared_ptr<const MeshData>& mesh);

    /// Side of a grid cell of static renderers, in units (x-z plane).
    static constexpr float kCellSize = 64.0f;

private:
    struct Cell {
        Vec3 centre{0.0f};
        float radius = 0.0f;
        std::vector<MeshRenderer*> renderers;
    };
    /// Brings the renderer's world bounds up to date; true when they changed.
    bool Refresh(MeshRenderer& renderer);
    void BuildGrid(const std::vector<MeshRenderer*>& statics);

    std::vector<MeshRenderer*> moving_;   // enabled renderers outside the grid
    std::vector<MeshRenderer*> statics_;  // enabled renderers in the grid
    std::vector<Cell> cells_;
    uint64_t listVersion_ = 0;            // of the enabled renderers, when split last
    uint64_t watchedChanges_ = 0;         // of static poses, when the grid was built
    bool split_ = false;
    bool gridValid_ = false;
    size_t gatheredCount_ = 0;
    std::vector<BlobShadow*> shadows_;
    std::vector<Ref<MeshRenderer>> seen_;
    std::unordered_map<const MeshData*, Bounds> bounds_;
    uint64_t gatherCount_ = 0;
};

/// Whether something at that distance (minus its radius) is past what the camera and fog show.
bool BeyondSight(float distance, float radius, const Camera& camera, const RenderSettings& settings);

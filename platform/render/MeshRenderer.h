#pragma once

#include "platform/scene/Component.h"
#include "platform/data/MeshData.h"
#include "platform/render/Material.h"

/// Draws a mesh with a material at its object's transform. Both can be swapped at
/// any time (a car takes a new paint by getting another material).
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshHandle meshData, MaterialHandle mat) : mesh(std::move(meshData)), material(std::move(mat)) {}

    /// The triangles to draw; nothing is drawn while empty.
    MeshHandle mesh;
    /// A coarser mesh of the same shape, drawn in place of `mesh` once the camera is at
    /// least `farDistance` from the renderer's bounds (a car down the road needs no rounded
    /// corners). Bounds and culling go by `mesh`.
    MeshHandle farMesh;
    float farDistance = 0.0f;
    /// What a camera that far away draws.
    const MeshHandle& MeshAt(float distance) const { return farMesh && distance >= farDistance ? farMesh : mesh; }
    /// The look; a renderer without one draws in the fallback grey.
    MaterialHandle material;
    /// Never moves after the stage is built: may be merged by static batching. The
    /// culler files static renderers in a grid and notices when one moves; it does not
    /// look for a new mesh on one that stayed put.
    bool isStatic = false;
    /// Exempt from frustum and fog culling (sky props, always-visible markers).
    bool neverCull = false;

    /// The renderer sets this each frame: drawn by the main camera in the last frame.
    bool wasVisible = false;

    /// The world bounding sphere and what it was worked out from (kept by the culler,
    /// which works it out again only when the pose or the mesh changed).
    struct WorldBounds {
        Vec3 centre{0.0f};
        float radius = 0.0f;
        uint64_t pose = 0;
        const MeshData* mesh = nullptr;
        uint64_t meshVersion = 0;
    };
    WorldBounds worldBounds;

    // Kept in the list of enabled ones (ActiveList) while enabled.
    void OnEnable() override;
    void OnDisable() override;
};

#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/data/MeshData.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class MeshRenderer;

/// Draws a model built of many parts that never move against each other (a car:
/// body, cabin, wheels, lights, trim) in a few calls instead of one per part. Put it
/// on the model's root.
///
/// At its start it merges the enabled, opaque, untextured `MeshRenderer`s under the
/// root (the root's own included) into one mesh per shading (lit or unlit, sides,
/// fog) and layer, with each part's material colour baked into the vertex colours,
/// so that the look is the parts' own. The merged meshes are drawn by renderers on
/// new children of the root named "MergedParts"; the parts' own renderers are
/// disabled but stay the model's parts. Big parts (`maxPartVertices`) and the parts
/// it is told to keep apart draw on their own: a merged mesh is a copy. When parts
/// have far meshes, a merged far mesh (their far meshes, the others' own) is drawn
/// from the nearest of their far distances.
///
/// Each frame (before drawing) the group looks at its parts and merges again when
/// one takes another material or mesh (a repaint), its material changes colour or
/// shading, or a part's object is hidden or shown. A part that moves against the
/// root (a wheel that turns), whose material becomes textured or see-through, or
/// whose object (or an object between it and the root) carries any other component
/// (a behaviour that may move it) draws on its own.
///
/// Models with the same parts in the same places and colours (cars of one model and
/// paint) share one merged mesh, and with it one copy on the GPU.
class RigidMeshGroup : public Component {
public:
    /// Parts (with what is under them) that keep their own renderers: a part that takes
    /// many looks, such as a car's paint, so that a new look is a material swap and every
    /// look of the model shares one merged mesh of the rest.
    std::vector<Ref<GameObject>> keepApart;
    /// Parts of more vertices than this keep their own renderers too: merging saves a call
    /// per part, but copies the part's mesh into the merged mesh of each look of the model.
    int maxPartVertices = 256;

    void Start() override;
    void LateUpdate() override;

    /// Gathers the parts afresh and merges them now. Parts added under the root
    /// after the start are seen only this way.
    void Rebuild();

    /// The renderers that draw the merged meshes.
    std::vector<MeshRenderer*> mergedRenderers() const;
    /// How many parts the merged meshes draw.
    int mergedPartCount() const;

    /// Name of the children that carry the merged meshes.
    static constexpr const char* kMergedName = "MergedParts";

private:
    /// The local pose of one transform between a part and the root, as merged.
    struct Link {
        const Transform* transform = nullptr;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    /// What decides which merged mesh a part goes into, and how that mesh is drawn.
    struct Look {
        ShadingMode mode = ShadingMode::Lit;
        bool doubleSided = false;
        bool fog = true;
        int layer = 0;
        bool neverCull = false;
        bool operator==(const Look&) const = default;
    };
    /// What a part looked like when it was last merged.
    struct Part {
        Ref<MeshRenderer> renderer;
        MeshHandle mesh;
        uint64_t meshVersion = 0;
        MeshHandle farMesh;
        uint64_t farVersion = 0;
        float farDistance = 0.0f;
        MaterialHandle material;
        Color color{1.0f};  // the material's, when merged: a material may change in place
        Look look;
        Mat4 toRoot{1.0f};
        std::vector<Link> chain;  // from the part's transform up to the root (not included)
        bool shown = true;
        bool alone = false;  // draws with its own renderer from now on
    };
    struct Batch {
        Look look;
        Ref<MeshRenderer> renderer;
    };

    /// The part's pose in the root's space; false when it is no longer under the root.
    bool PoseInRoot(const Transform& part, Mat4& out) const;
    bool TooBig(const MeshRenderer& renderer) const;
    /// Its object and every object up to the root (not included) active.
    bool Shown(const Transform& part) const;
    /// Refreshes the part's record; true when the merged meshes must change.
    bool Changed(Part& part, const Transform* root);
    void Merge();
    /// The parts (their far meshes where they have them, when `far`) merged, shared with
    /// any group whose parts are the same.
    MeshHandle SharedMerge(const std::vector<const Part*>& parts, bool far) const;
    void LeaveAlone(Part& part);

    std::vector<Part> parts_;
    std::vector<Batch> batches_;
};

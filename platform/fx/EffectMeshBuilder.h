#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/fx/EffectBudget.h"

class EffectSystem;
class ParticleSystem;
class TrailRenderer;
class Texture;
struct Sprite;
struct SpriteRef;

/// What one camera pass needs to know to lay out the effects.
struct EffectView {
    Vec3 eye{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Mat4 viewProjection{1.0f};
    uint32_t cullingMask = 0xffffffffu;
    bool fog = false;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
};

/// A run of quads on one texture (nullptr: the built-in soft dot).
struct EffectBatch {
    const Texture* texture = nullptr;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

/// Turns the live particles and trails into camera-facing quads for one view:
/// systems and trails outside the view, beyond the fog or on layers the camera
/// leaves out are skipped; quads are grouped by texture (one batch per texture)
/// and sorted far to near inside a batch. Needs no GL, so it is tested headless.
///
/// The particles of a view are held to `screenBudget` screens' worth of area
/// (EffectBudget says how).
class EffectMeshBuilder {
public:
    /// Screens' worth of particle area one view draws at most (1: one whole view);
    /// building from an effect system takes the system's.
    float screenBudget = 1.5f;
    void Build(const EffectSystem& effects, const EffectView& view);
    void Build(const std::vector<ParticleSystem*>& systems, const std::vector<TrailRenderer*>& trails,
               const EffectView& view);

    /// The area of the quads laid out, in screens: as drawn, and as asked for before the budget.
    float screens() const { return screens_; }
    float screensWanted() const { return screensWanted_; }

    /// Four per quad, in drawing order.
    const std::vector<EffectVertex>& vertices() const { return sorted_; }
    const std::vector<EffectBatch>& batches() const { return batches_; }
    size_t quadCount() const { return keys_.size(); }

    /// The sprite a particle system or trail draws with (nullptr: the soft dot).
    static const Sprite* Resolve(const SpriteRef& ref);

private:
    float Cover(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) const;
    void AddSystem(const ParticleSystem& system, const EffectView& view);
    void AddTrail(const TrailRenderer& trail, const EffectView& view);
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& uv, uint32_t ca,
                 uint32_t cb, float depth, const Texture* texture, float phase = -1.0f);
    float FogVisibility(float distance, const EffectView& view) const;

    std::vector<EffectVertex> raw_;
    std::vector<EffectVertex> sorted_;
    std::vector<EffectQuad> keys_;
    std::vector<EffectBatch> batches_;
    struct Node {
        Vec3 position;
        float age;
    };
    std::vector<Node> nodes_;
    Mat4 viewProjection_{1.0f};
    EffectBudget budget_;
    uint32_t systemsLaidOut_ = 0;
    float screens_ = 0.0f;
    float screensWanted_ = 0.0f;
};

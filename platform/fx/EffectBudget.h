#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

class Texture;

/// One corner of an effect quad. The colour is premultiplied by its alpha; an
/// additive quad carries alpha 0, so one blend (one, one minus source alpha) draws
/// blended and additive quads in the same batch.
struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    uint32_t color;  ///< r, g, b, a bytes in memory order
};

/// A quad laid out for one view: its four corners from `index * 4` in the vertices.
struct EffectQuad {
    float depth;
    uint32_t index;
    const Texture* texture;
    float cover;      ///< screens' worth of the view it covers (1: the whole view)
    float phase;      ///< a particle's own 0..1; negative for a trail's quad (never left out)
    uint32_t system;  ///< which of the particle systems laid out it belongs to
};

/// Holds the particles of one view to a budget of screen area. Blended quads cost
/// the area they cover, and a burst close to the camera covers the view many times
/// over. Past the budget, the systems that cover the most draw fewer particles (down
/// to `kLeastShare` of their area), each kept one as dense as the ones it stands for,
/// so that a burst keeps its size and body, while small systems (sparks, debris) stay
/// as they are; then the particles that cover the most are drawn smaller (down to
/// `kLeastScale` of their size); then more are left out, from the largest systems. The
/// ones left out are chosen by their own random phase: an even share of the burst,
/// and the same ones from frame to frame, so none flickers. Trails count against the
/// budget but are drawn whole.
class EffectBudget {
public:
    /// A system covering no more than this part of the budget is not thinned or shrunk
    /// (only left out when nothing else is left).
    static constexpr float kSmallSystem = 0.05f;
    /// The least share of a burst's area kept before the rest are drawn smaller.
    static constexpr float kLeastShare = 0.4f;
    /// The least a particle is shrunk to, as a part of its size, before more are left out.
    static constexpr float kLeastScale = 0.6f;

    struct Screens {
        float wanted = 0.0f;  ///< what the quads asked for
        float drawn = 0.0f;   ///< what is left of them
    };
    /// Thins, recolours and shrinks `quads` (of `systems` particle systems) and their
    /// `vertices` to `screenBudget` screens of area; the quads left out are removed.
    Screens Hold(float screenBudget, uint32_t systems, std::vector<EffectQuad>& quads,
                 std::vector<EffectVertex>& vertices);

private:
    std::vector<uint32_t> byPhase_;
    std::vector<float> systemCover_, wantedCover_;
};

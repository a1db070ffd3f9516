#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

/// The scene's fog and sky gradient. The first active one is used; a scene without
/// one uses these defaults.
class RenderSettings : public Component {
public:
    bool fog = true;
    Color fogColor{0.72f, 0.85f, 0.97f, 1.0f};
    /// Linear fog from this distance (none) to `fogEnd` (full); objects wholly past
    /// `fogEnd` are not drawn.
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
    /// Sky gradient: straight up, at the horizon, and below it.
    Color skyTop{0.2f, 0.5f, 0.95f, 1.0f};
    Color skyHorizon{0.72f, 0.85f, 0.97f, 1.0f};
    Color skyBottom{0.55f, 0.66f, 0.78f, 1.0f};

    /// The values in force: the first active settings component, or the defaults.
    static const RenderSettings& Current();

    // Kept in the list of enabled ones (ActiveList) while enabled.
    void OnEnable() override;
    void OnDisable() override;
};

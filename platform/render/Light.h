#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

/// The scene's sun: a directional light shining along its object's +z, with the
/// ambient and sky/ground hemisphere terms that fill the shadows. The first active
/// light is used; without one the renderer uses these defaults.
class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 0.62f;
    /// Flat light added everywhere.
    Color ambient{0.16f, 0.16f, 0.18f, 1.0f};
    /// Light from above (surfaces facing up) and from below (facing down), blended by the normal.
    Color skyColor{0.36f, 0.4f, 0.48f, 1.0f};
    Color groundColor{0.22f, 0.2f, 0.17f, 1.0f};

    // Kept in the list of enabled ones (ActiveList) while enabled.
    void OnEnable() override;
    void OnDisable() override;
};

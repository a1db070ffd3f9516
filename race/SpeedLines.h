#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class SpeedStreaks;

/// Thin streaks that rush out from the middle of the screen while the player car
/// runs at top speed. Drawn as plain rectangles of one widget on the screens'
/// canvas, under every screen; they fade in above `fromSpeed` of the speed range and
/// are off with the "Screen shake" setting.
class SpeedLines : public Component {
public:
    /// How many streaks, and where on the speed range (0 lowest, 1 top) they begin to show.
    int count = 22;
    float fromSpeed = 0.85f;
    /// Their strongest opacity, their length and width in canvas units (1080 x 1920).
    float maxAlpha = 0.32f;
    float length = 260.0f;
    float width = 7.0f;
    /// Canvas units a streak travels outwards per second.
    float rushSpeed = 2600.0f;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// Current opacity of the streaks (0 when hidden), for checks.
    float alpha() const { return alpha_; }

private:
    void Build();

    Ref<GameObject> root_;
    Ref<SpeedStreaks> streaks_;
    float alpha_ = 0.0f;
};

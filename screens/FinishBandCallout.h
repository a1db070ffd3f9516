#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class TextLabel;

/// Shows, large, the multiplier band the player's car is sliding through on the
/// finish ground ("x2.5!"), from the launch until the car stops, with a punch each
/// time it passes into the next band. Hidden before the launch and after a wreck.
class FinishBandCallout : public Component {
public:
    /// The callout's object (shown, punched), the band and a dark copy of it behind.
    Ref<GameObject> holder;
    Ref<TextLabel> label;
    Ref<TextLabel> shadow;

    void OnEnable() override;
    void LateUpdate() override;

    /// "x1.5!", "x2!", "x2.5!" ...
    static std::string BandText(float multiplier);

    /// The band shown now; 0 while hidden.
    float shownBand() const { return shown_; }

private:
    void Hide();

    float shown_ = 0.0f;
};

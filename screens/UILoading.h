#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include <string>

#include "platform/scene/Routine.h"

class Animator;
class Slider;
class TextLabel;

/// The loading screen shown once at start: a progress bar that grows with each
/// start-up step, an animated "Loading" text, and a fade-out at the end.
class UILoading : public Component {
public:
    /// The loading text.
    Ref<TextLabel> loading;
    /// The progress bar, 0 to 1.
    Ref<Slider> loadingBar;
    /// Shows a percentage instead of the animated dots.
    bool isPercent = false;

    void Awake() override;
    /// Adds a step to the running total and tweens the bar towards it.
    void AddLoadingBar(float value);
    /// Plays the "Close" animation and hides the screen when it has run.
    void FadeAnimation();
    /// Running total of the steps added so far.
    float currValue() const { return currValue_; }

    /// Seconds that FadeAnimation allows the "Close" animation.
    static constexpr float kFadeSeconds = 0.67f;

private:
    Routine TextRoutine();
    Routine FadeRoutine();
    void SetText(const std::string& text);

    Ref<Animator> anim_;
    float currValue_ = 0.0f;
};

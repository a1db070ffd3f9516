#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class ScreenOptimizer;

/// Starts the screen optimizer's one-time frame-rate check when the first race of
/// the run begins (the game manager's gameplay flag first goes up), and, when the
/// game runs with --verbose, shows the optimizer's four labels in the top-left
/// corner. Sits beside the optimizer in the start scene.
class ResolutionCheckTrigger : public Component {
public:
    Ref<ScreenOptimizer> optimizer;

    void Start() override;
    void Update() override;

private:
    void ShowLabels(ScreenOptimizer& target);
    bool checked_ = false;
};

#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Button;

/// The in-race display: placing, level, progress, streak messages, the coin popup,
/// the finish gauge, the tutorial overlay and the home button.
/// (First form: the calls the race and the screens make; the display comes with its issue.)
class UIGameplay : public Component {
public:
    /// Leaves the race; the finish line hides it, EnableUI shows it again.
    Ref<Button> home;
    /// The tutorial overlay.
    Ref<GameObject> tutorial;

    /// Resets the display for a new race.
    void EnableUI();
    void UpdatePosition(int position);
    void Streak(int count);
    void GetCoin(int value);
    void EnableMultiplier();
    void DisableMultiplier();
    void StopSpeedBar();
    void Home();
    void CloseTutorial();
};

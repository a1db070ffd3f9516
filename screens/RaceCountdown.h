#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "services/SoundIds.h"

class TextLabel;

/// The start of a race: the cars stand held on the grid while "3", "2", "1" count
/// down, a second of game time each (a pause freezes the count), then "GO!" lets
/// them go. It waits for a closing or opening curtain to be gone before it counts,
/// and lets nothing go while a curtain runs (the player left during the count).
class RaceCountdown : public Component {
public:
    /// The big number in the middle of the screen: its object (shown, scaled), the
    /// number and a dark copy of it behind, which keeps it readable over any sky.
    Ref<GameObject> holder;
    Ref<TextLabel> label;
    Ref<TextLabel> shadow;

    /// Seconds of game time from one number to the next, and from "1" to "GO!".
    static constexpr float STEP_SECONDS = 1.0f;
    /// How long "GO!" stays before it fades.
    static constexpr float GO_SECONDS = 0.5f;

    /// Holds the cars and starts the count (again, if one runs); on a screen that is
    /// not shown yet, the count starts when it shows.
    void Begin();
    /// The count runs: the cars are held and waiting for "GO!".
    bool isCounting() const { return counting_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static Routine Count(Ref<RaceCountdown> self);
    void Show(const char* text, SFX sfx);
    void Hide();

    void Run();

    RoutineHandle running_;
    bool counting_ = false;
    /// Begun while the race screen was still hidden: the count starts when it shows.
    bool pending_ = false;
};

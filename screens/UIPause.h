#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TransformRef.h"

class Animator;
class Button;
class Image;
class RectTransform;
class TextLabel;
class Toggle;

/// The pause dialog over a race. Shown with the game time stopped; its waits and
/// tweens run in real time. Resume counts 3-2-1 and lets the race run again,
/// Home leaves for the main menu, and its sound, music and vibration switches act
/// on the same settings as the settings dialog's switches of the same meaning.
///
/// No screen state shows it: `Open` does, when the in-race pause button is pressed
/// or the game loses the focus or goes to the background during a race, before
/// the player's car has crossed the finish line (the finish slow motion is timed).
class UIPause : public Component {
public:
    /// One switch: on with its knob at +22.5 and `backgroundOn` opaque, off at -22.5 and clear.
    struct ToggleData {
        std::string name;
        TransformRef<RectTransform> handle;
        Ref<Image> backgroundOn;
        Ref<Toggle> toggle;
    };

    static constexpr float KNOB_X = 22.5f;
    static constexpr float SWITCH_SECONDS = 0.3f;
    /// Where the dialog's template is loaded from on its first opening.
    static constexpr const char* TEMPLATE = "Prefabs/UI/Pause";

    /// Taken from the dialog's own object by Init when left empty.
    Ref<Animator> anim;
    Ref<Button> resume;
    Ref<Button> home;
    /// 0 sound, 1 music, 2 vibration.
    std::vector<ToggleData> toggleData;
    /// "3", "2", "1" while resuming.
    Ref<TextLabel> countdown;
    /// The running resume countdown, if any.
    RoutineHandle UnPause;

    /// Binds the buttons and switches and sets the switches from the settings.
    void Init();
    /// Clears the countdown and stops a running one; each time the dialog is shown.
    void EnableUI();
    /// Starts (or restarts) the countdown; the race runs 3.5 s of real time later.
    void Resume();
    /// Leaves the race for the main menu through the curtain.
    void Home();
    void Sound(bool active);
    void Music(bool active);
    void Vibrate(bool active);

    /// A race runs, in the race state, and the player's car has not crossed the finish line.
    static bool RaceCanPause();
    /// Shows the dialog over the race with the game time stopped (loading it on
    /// first use). Nothing when no race can pause or the dialog is already up;
    /// returns the dialog when it is shown.
    static UIPause* Open();
    /// The dialog once loaded, or nullptr.
    static UIPause* Current();

private:
    Routine ResumeCountdown();
    Routine HideWhenMenuShows();
    void PunchCountdown(const char* text);
    /// Puts each switch where the setting of its meaning stands.
    void SyncSwitches();

    bool initialised_ = false;
    bool leaving_ = false;
};

#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"

class Animator;
class Button;
class Image;
class RectTransform;
class Toggle;

/// The settings dialog over the main menu, and the owner of the sound, vibration
/// and music settings at run time: its switch handlers mute the sounds or the
/// music, store the settings and switch the device vibration, whether the dialog is
/// shown or not.
class UISettings : public Component {
public:
    /// One switch: on with its knob at +22.6 and `backgroundOn` opaque, off at -22.6 and clear.
    struct ToggleData {
        std::string name;
        Ref<Image> backgroundOn;
        TransformRef<RectTransform> handle;
        Ref<Toggle> toggle;
    };

    static constexpr float KNOB_X = 22.6f;
    static constexpr float SWITCH_SECONDS = 0.3f;

    /// Taken from the dialog's own object by Init when left empty.
    Ref<Animator> anim;
    Ref<Button> accept;
    /// 0 sound, 1 vibration, 2 music.
    std::vector<ToggleData> toggleData;

    /// Binds the button and switches, then sets the switches from the stored
    /// settings; a switch already in the stored position runs nothing.
    void Init();
    /// Closes the dialog: "Close" plays and the menu comes back 0.5 s later.
    void Accept();
    void Sound(bool active);
    void Vibrate(bool active);
    /// Mutes or unmutes the music and stores the setting (BGM).
    void Music(bool active);
    /// Hides the dialog (called by its animation).
    void DisableUI();

    /// The switch of entry `index`, or nullptr.
    Toggle* SwitchAt(size_t index) const;

private:
    /// Click and vibration while shown, then the knob and background move.
    void Animate(size_t index, bool active);
};

#pragma once

#include "platform/scene/Component.h"

/// The settings dialog: sound and vibration switches and an accept button.
/// (First form: the calls the other screens make; the screen itself comes with its issue.)
class UISettings : public Component {
public:
    /// Set-up, once during start-up.
    void Init();
    /// Closes the dialog and returns to the menu.
    void Accept();
    void Sound(bool active);
    void Vibrate(bool active);
    void DisableUI();
};

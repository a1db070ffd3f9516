#pragma once

#include "platform/scene/Component.h"

/// The main menu: coins, level, level pips, environment pictures and the Play, Settings and Shop buttons.
/// (First form: the calls the other screens make; the screen itself comes with its issue.)
class UIMenu : public Component {
public:
    void EnableUI();
    void Play();
    void Setting();
    void Shop();
};

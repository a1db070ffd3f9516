#pragma once

#include "platform/scene/Component.h"

/// The win screen: placing, trophy and money.
/// (First form: the calls the other screens make; the screen itself comes with its issue.)
class UIWin : public Component {
public:
    void EnableUI();
    void Continue();
};

#pragma once

#include "platform/scene/Component.h"

/// The lose screen: the consolation reward.
/// (First form: the calls the other screens make; the screen itself comes with its issue.)
class UILose : public Component {
public:
    void EnableUI();
    void Continue();
    void Retry();
};

#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

/// The shop: cars and paints for coins, won by an animated draw.
/// (First form: the calls the other screens make; the screen itself comes with its issue.)
class UIShop : public Component {
public:
    /// Set-up routine, run once during start-up.
    Routine Init();
    void EnableUI();
    void UpdatePrice();
};

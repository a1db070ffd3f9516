#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GameObject;
class Toggle;

/// One item of the shop: its id in its tab, its selection toggle and its lock
/// mark; records a won item in the player's purchase flags.
class SkinButton : public Component {
public:
    /// 0 to 5, the item's index in its tab; set by the shop.
    int skinID = 0;
    /// The item's selection toggle (the toggle on the item's own object).
    Ref<Toggle> selectedSkinToggle;
    /// Shown while the item is not owned.
    Ref<GameObject> locked;
    /// The tab: car models (false) or paint colours (true); set by the shop.
    bool isColor = false;

    /// Marks the item owned in the game manager's flags of its tab and stores them.
    void UnlockSkin();
    /// The lock mark is shown.
    bool IsLocked() const;
};

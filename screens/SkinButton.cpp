/*
 * Records a purchase in the game manager's flag list for the item's tab, while the lock state is
 * read from the mark on screen and not from those flags.
 */
#include "screens/SkinButton.h"

#include <string>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Toggle.h"

void SkinButton::UnlockSkin() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    std::vector<bool>& flags = isColor ? gm->colorBought : gm->skinBought;
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (skinID < 0 || static_cast<size_t>(skinID) >= flags.size()) {
        Log::Warning("SkinButton: item " + std::to_string(skinID) + " has no purchase flag");
        return;
    }
    flags[static_cast<size_t>(skinID)] = true;
    if (isColor) {
        gm->SaveColorBought();
    } else {
        gm->SaveSkinBought();
    }
}

// UnlockSkin does not touch the mark, so the answer changes only when the mark is switched; an
// item without a mark counts as unlocked.
bool SkinButton::IsLocked() const {
    const GameObject* mark = locked.Get();
    return mark && mark->activeSelf();
}

GAME_COMPONENT(SkinButton, field("skinID", &SkinButton::skinID),
               field("selectedSkinToggle", &SkinButton::selectedSkinToggle), field("locked", &SkinButton::locked),
               field("isColor", &SkinButton::isColor));

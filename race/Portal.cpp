/*
 * As a gate wakes, the game manager's switches are applied to the objects it refers to: first the
 * view surface, then the blue and gold variants. With no game manager, everything stays as the
 * template has it.
 */
#include "race/Portal.h"

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace {
// An unset reference is skipped, so a gate may lack a variant.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}
}  // namespace

void Portal::Awake() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    Show(texture, !gm->noTexturePortal);
    // Blue wins when both switches are set; with neither, the template's colour stays.
    if (gm->allBluePortal) {
        Show(bluePortal, true);
        Show(goldPortal, false);
    } else if (gm->allGoldPortal) {
        Show(bluePortal, false);
        Show(goldPortal, true);
    }
}

GAME_COMPONENT(Portal, field("texture", &Portal::texture), field("bluePortal", &Portal::bluePortal),
               field("goldPortal", &Portal::goldPortal));

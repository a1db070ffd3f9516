/*
 * During gameplay, each update places this camera through `PortalCamera::Place`, carrying the race
 * camera's offset from the shortcut piece's exit gate over to the stage's exit marker. If either
 * end is absent, the camera stays put.
 */
#include "race/PortalCameraExit.h"

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "race/PortalCamera.h"

void PortalCameraExit::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsGameplay) return;
    Camera* race = gm->cam.Get();
    LevelController* level = gm->LevelController.Get();
    LevelControllerShortcut* shortcut = gm->LevelControllerShortcut.Get();
    if (!race || !level || !shortcut || !shortcut->portalExit || !level->portalExit) return;
    // Argument order matters: the piece is `from` and the stage is `to`, the reverse of the entry
    // view.
    PortalCamera::Place(transform(), race->transform(), *shortcut->portalExit, *level->portalExit);
}

GAME_COMPONENT(PortalCameraExit);

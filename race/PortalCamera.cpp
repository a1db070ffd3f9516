/*
 * During gameplay, each update moves this camera to where the race camera would stand if the
 * stage's entry portal were the shortcut's spawn point. `Place` does the geometry and is static,
 * so the exit portal's camera uses it too.
 */
#include "race/PortalCamera.h"

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "race/RaceMath.h"

void PortalCamera::Place(Transform& view, const Transform& raceCamera, const Transform& from, const Transform& to) {
    // Keeps the race camera's offset from the portal: camera (0, 5, 90), `from` (0, 0, 100) and
    // `to` (500, 0, 0) give (500, 5, -10).
    view.SetPosition(raceCamera.position() - from.position() + to.position());
    const float angle = math::Angle(to.rotation(), from.rotation());
    const Vec3 direction = glm::angleAxis(angle * math::kDegToRad, math::Up()) * raceCamera.forward();
    view.SetRotation(math::LookRotation(direction, math::Up()));
}

void PortalCamera::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsGameplay) return;
    Camera* race = gm->cam.Get();
    LevelController* level = gm->LevelController.Get();
    LevelControllerShortcut* shortcut = gm->LevelControllerShortcut.Get();
    // `Place` takes references, so both ends must exist; until they do, the view keeps its last
    // placement.
    if (!race || !level || !shortcut || !level->portalEnter || !shortcut->spawnPoint) return;
    Place(transform(), race->transform(), *level->portalEnter, *shortcut->spawnPoint);
}

GAME_COMPONENT(PortalCamera);

// Where the game's layers are tied together. Each layer includes only its own
// headers and those below it (services, core, race, screens); the few places where
// a lower layer acts on a higher one go through a small set of look-ups and steps
// the lower layer declares, and this file fills them in once for every program.
// It also lists the game manager's designer fields, since some of them name
// components of the race and the screens.
#include "core/GameManager.h"
#include "core/LevelFlowLinks.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Template.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "race/CameraMovement.h"
#include "race/EnemyMovement.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "race/RaceScreens.h"
#include "screens/SkinPreview.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "services/ScreenOptimizer.h"

GAME_STRUCT(GameManager::CarMaterial, field("carMats", &GameManager::CarMaterial::carMats));

GAME_COMPONENT(GameManager, field("optimizer", &GameManager::optimizer), field("cam", &GameManager::cam),
               field("camMove", &GameManager::camMove), field("objectParent", &GameManager::objectParent),
               field("isTesting", &GameManager::isTesting), field("testStage", &GameManager::testStage),
               field("height", &GameManager::height), field("skinPreview", &GameManager::skinPreview),
               field("skinPreviewColor", &GameManager::skinPreviewColor),
               OptionalRefs(field("skins", &GameManager::skins)), field("diveSpeed", &GameManager::diveSpeed),
               field("maxSpeed", &GameManager::maxSpeed), field("minSpeed", &GameManager::minSpeed),
               field("increaseSpeedMultiplier", &GameManager::increaseSpeedMultiplier),
               field("decreaseSpeedMultiplier", &GameManager::decreaseSpeedMultiplier),
               field("turnSpeed", &GameManager::turnSpeed), field("gravity", &GameManager::gravity),
               field("noTexturePortal", &GameManager::noTexturePortal),
               field("allBluePortal", &GameManager::allBluePortal), field("allGoldPortal", &GameManager::allGoldPortal),
               field("carMats", &GameManager::carMats), field("enemyPoints", &GameManager::enemyPoints));

namespace {

// --- The game manager's level flow, into the race and the screens ----------------

void ResetLevel(GameManager& game) {
    if (CameraMovement* camera = game.camMove.Get()) camera->ResetCamera();
    if (LevelController* level = game.LevelController.Get()) {
        GameObject::Destroy(&level->gameObject());
    } else if (!game.environment) {
        game.environment = &GameObject::Create("Environment", game.objectParent.Get());
    }
}

bool IsStage(const GameObject& made) { return made.GetComponent<LevelController>() != nullptr; }

void BindLevel(GameManager& game) {
    game.LevelController = game.environment ? game.environment->GetComponent<LevelController>() : nullptr;
    game.LevelControllerShortcut = game.shortcut ? game.shortcut->GetComponent<LevelControllerShortcut>() : nullptr;
    if (LevelController* level = game.LevelController.Get()) level->Init();
}

void StopCars(GameManager& game) {
    LevelController* level = game.LevelController.Get();
    if (!level) return;
    // The rivals drive on after the player's finish by design; leaving stops them too.
    for (const Ref<EnemyMovement>& rival : level->enemies) {
        if (EnemyMovement* enemy = rival.Get()) enemy->SetEnabled(false);
    }
    for (Rigidbody* body : level->gameObject().GetComponentsInChildren<Rigidbody>()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        body->constraints = RigidbodyConstraints::FreezeAll;
    }
}

void ShowResult(bool win) {
    if (UIManager* ui = UIManager::Instance()) ui->UIState(win ? UISTATE::WIN : UISTATE::LOSE, 0.0f);
}

// --- The race, to the screens ---------------------------------------------------------

/// The screen manager already running, never a new one.
UIManager* RunningScreens() {
    Engine* engine = Engine::Current();
    if (!engine || !engine->scene().FindFirst<UIManager>()) return nullptr;
    return UIManager::Instance();
}

RaceDisplay* Gameplay() {
    UIManager* ui = RunningScreens();
    return ui ? ui->uiGameplay.Get() : nullptr;
}

Transform* Canvas() {
    UIManager* ui = RunningScreens();
    return ui ? ui->canvas.Get() : nullptr;
}

[[maybe_unused]] const bool kWired = [] {
    LevelFlowLinks::Connect({.resetLevel = &ResetLevel,
                             .isStage = &IsStage,
                             .bindLevel = &BindLevel,
                             .stopCars = &StopCars,
                             .showResult = &ShowResult});
    RaceScreens::Connect({.gameplay = &Gameplay, .canvas = &Canvas});
    return true;
}();

}  // namespace

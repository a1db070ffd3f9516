/*
 * Swaps the level held by the game manager for the test track. The order is fixed: reset the
 * tallies and the clock, remove the old objects, load both templates, instantiate them, store the
 * new references, and start the controller last.
 */
#include "testscenes/TestTrack.h"

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/CameraMovement.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"

LevelController* TestTrack::Load(GameManager& gm, const std::string& stage, const std::string& shortcut) {
    gm.IsGameplay = false;
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(0.02f);
    Physics::SetGravity({0.0f, gm.gravity, 0.0f});
    gm.TempKill = 9;
    gm.FinishCount = 1;
    gm.TempMoney = 0;
    gm.TempRank = 9;
    gm.TempMultiplier = 1.0f;
    if (CameraMovement* camera = gm.camMove.Get()) camera->ResetCamera();
    if (LevelController* old = gm.LevelController.Get()) GameObject::Destroy(&old->gameObject());
    if (GameObject* old = gm.environment.Get()) GameObject::Destroy(old);
    if (GameObject* old = gm.shortcut.Get()) GameObject::Destroy(old);

    auto stageTemplate = Resources::Load<Template>(stage);
    // The old level has already been given up here, so after a nullptr the caller has no level to
    // go back to.
    if (!stageTemplate) {
        Log::Error("the test track needs " + stage + " in " + Resources::Root());
        return nullptr;
    }
    // Without its shortcut piece the stage races on with its entry portals shut, as in the game.
    auto shortcutTemplate = Resources::Load<Template>(shortcut);
    if (!shortcutTemplate) Log::Warning("the test track has no shortcut piece " + shortcut);
    Transform* parent = gm.objectParent.Get();
    GameObject* piece = shortcutTemplate ? shortcutTemplate->Instantiate(parent) : nullptr;
    GameObject* level = stageTemplate->Instantiate(parent);
    if (!level) return nullptr;
    // The piece is moved before Init runs, so the controller starts with it already out of the way
    // of the stage.
    if (piece) piece->transform().SetPosition({-5000.0f, 0.0f, 0.0f});
    gm.shortcut = piece;
    gm.environment = level;
    gm.LevelController = level->GetComponent<LevelController>();
    gm.LevelControllerShortcut = piece ? piece->GetComponent<LevelControllerShortcut>() : nullptr;
    LevelController* controller = gm.LevelController.Get();
    // Init comes after the four references above are stored, so code it reaches through the game
    // manager finds the new level and not the old one.
    if (controller) controller->Init();
    return controller;
}

/*
 * Sets up a stage's race and keeps the player's placing while it runs. Init spawns the player and
 * rivals and fills the references that the other methods depend on. Update then recounts the
 * placing every frame and calls Position only when it differs from the `TempRank` stored in
 * GameManager. At the end, LaunchPlayer passes the gauge result to camera and car, and
 * GetMultiplier turns the stopping depth into the coin multiplier.
 */
#include "race/LevelController.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Template.h"
#include "platform/scene/GameObject.h"
#include "race/CameraMovement.h"
#include "race/EnemyMovement.h"
#include "race/Finish.h"
#include "race/LevelControllerShortcut.h"
#include "race/LostCarWatch.h"
#include "race/PlayerMovement.h"
#include "race/PortalCloser.h"
#include "race/RaceContent.h"
#include "race/RaceDisplay.h"
#include "race/RaceScreens.h"

// The order matters: the player and rivals must be instantiated before they are looked up among
// the children, and the player must be known before ChangeCar can dress it. If either template is
// missing, nothing is spawned.
void LevelController::Init() {
    GameManager* gm = GameManager::Instance();
    if (!playerObj || !enemyObj) {
        Log::Error("LevelController on '" + gameObject().name + "' has no player or rival template; no cars");
        return;
    }
    playerObj->Instantiate(&transform());
    playerMovement = gameObject().GetComponentInChildren<PlayerMovement>();
    Finish* finish = gameObject().GetComponentInChildren<Finish>(true);
    finishLine = finish ? &finish->transform() : nullptr;
    if (!finish) Log::Error("stage '" + gameObject().name + "' has no finish marker");
    if (playerMovement) {
        gm->Player = &playerMovement->transform();
        playerMovement->gameObject().AddComponent<LostCarWatch>();
    }
    if (portalExit) portalExit->gameObject().SetActive(false);
    const LevelControllerShortcut* piece = gm->LevelControllerShortcut.Get();
    // Without a spawn point in the shortcut piece, an entry portal would lead nowhere, so the
    // stage's entries are closed.
    if (!piece || !piece->spawnPoint) {
        const int closed = PortalCloser::CloseEntries(gameObject());
        if (closed > 0)
            Log::Warning("stage '" + gameObject().name + "' has no shortcut piece to lead to; its " +
                         std::to_string(closed) + " entry portal(s) are closed");
    }

    const size_t points = gm->enemyPoints.size();
    if (points < kRivals) Log::Error("the game manager has " + std::to_string(points) + " rival start points, needs 8");
    for (size_t i = 0; i < kRivals && i < points; ++i) {
        Transform* point = gm->enemyPoints[i].Get();
        // An empty start point costs one rival; the others still spawn.
        if (!point) continue;
        GameObject* rival = enemyObj->Instantiate(point->position(), Quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
        if (rival) rival->transform().SetPosition(point->position());
    }
    enemies.clear();
    for (EnemyMovement* enemy : gameObject().GetComponentsInChildren<EnemyMovement>()) enemies.emplace_back(enemy);
    for (auto& enemy : enemies) enemy->speed = Random::Range(minSpeedEnemy, maxSpeedEnemy);

    ChangeCar(gm->SkinUsed());
    if (playerMovement) playerMovement->ChangeColor(gm->SkinUsedColor());
}

// Starts from 9, last behind eight rivals, and takes one off for each rival that is wrecked or
// passed. Two wrecks and three passed rivals give 9 - 5 = 4. Equal depth counts as passed, but a
// rival that has finished stays ahead even if the player rolls beyond it.
int LevelController::CountPosition() const {
    const PlayerMovement* player = playerMovement.Get();
    int n = 9;
    for (const auto& ref : enemies) {
        const EnemyMovement* enemy = ref.Get();
        if (!enemy) continue;
        if (enemy->isDie || (player && player->transform().position().z >= enemy->transform().position().z && !enemy->isFinish))
            --n;
    }
    return n > 1 ? n : 1;
}

void LevelController::Update() {
    GameManager* gm = GameManager::Instance();
    const PlayerMovement* player = playerMovement.Get();
    // From the finish line (or the wreck) on, the placing is the race's result.
    if (!gm || !gm->IsGameplay || !player || player->isFinish || player->isDie || player->isPortal) return;
    // Position stores the new value in `TempRank`, so the display is touched only when the placing
    // changes.
    if (CountPosition() != gm->TempRank) Position();
}

// Counts by the same rule as CountPosition, and the two must stay in step: if they disagreed,
// Update would call this every frame.
int LevelController::Position() {
    GameManager* gm = GameManager::Instance();
    PlayerMovement* player = playerMovement.Get();
    int n = 9;
    for (auto& ref : enemies) {
        EnemyMovement* enemy = ref.Get();
        if (!enemy) continue;
        if (enemy->isDie) {
            --n;
        } else if (player && player->transform().position().z >= enemy->transform().position().z && !enemy->isFinish) {
            // Moves the passed rival's checker from ahead of its body to behind it.
            enemy->posOffset = -0.5f;
            --n;
        }
    }
    const int position = n > 1 ? n : 1;
    if (RaceDisplay* display = RaceScreens::Gameplay()) display->UpdatePosition(position);
    gm->TempRank = position;
    return position;
}

void LevelController::LaunchPlayer(int value) {
    GameManager* gm = GameManager::Instance();
    if (CameraMovement* camera = gm ? gm->camMove.Get() : nullptr) camera->FinishCamera();
    if (PlayerMovement* car = playerMovement.Get()) car->BoostPlayer(value);
}

// At 250 units the floor gives band 2, so the result is 2 * 0.5 + 1.5 = 2.5. Rounding is downwards
// for negative distances too, so a stop 10 units short falls in band -1 and gives 1.0.
float LevelController::MultiplierAt(float distance) {
    const float band = static_cast<float>(static_cast<int>(std::floor(distance / RaceFinish::BandLength)));
    return band * RaceFinish::MultiplierStep + RaceFinish::FirstMultiplier;
}

float LevelController::GetMultiplier(float posZ) const {
    // Without a finish marker the distance is measured from world z 0.
    const float finishZ = finishLine ? finishLine->position().z : 0.0f;
    return MultiplierAt(posZ - finishZ);
}

void LevelController::ChangeCar(int id) {
    PlayerMovement* player = playerMovement.Get();
    if (!player) return;
    player->ChangeCar(id);
    // The paint goes on after the model change, so that it lands on the new model.
    player->ChangeColor(GameManager::Instance()->SkinUsedColor());
}

void LevelController::ChangeColor(int id) {
    if (PlayerMovement* player = playerMovement.Get()) player->ChangeColor(id);
}

// `playerMovement`, `enemies` and `finishLine` are not registered, because Init fills them for
// each race.
GAME_COMPONENT(LevelController, field("playerObj", &LevelController::playerObj),
               field("enemyObj", &LevelController::enemyObj), field("portalExit", &LevelController::portalExit),
               field("portalEnter", &LevelController::portalEnter),
               field("minSpeedEnemy", &LevelController::minSpeedEnemy),
               field("maxSpeedEnemy", &LevelController::maxSpeedEnemy));

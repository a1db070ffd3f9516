#include "race/LevelController.h"

#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Template.h"
#include "platform/scene/Transform.h"

GAME_COMPONENT(LevelController, field("playerObj", &LevelController::playerObj),
               field("enemyObj", &LevelController::enemyObj), field("portalExit", &LevelController::portalExit),
               field("portalEnter", &LevelController::portalEnter),
               field("minSpeedEnemy", &LevelController::minSpeedEnemy),
               field("maxSpeedEnemy", &LevelController::maxSpeedEnemy));

void LevelController::Init() {}

int LevelController::Position() { return 9; }

float LevelController::GetMultiplier(float posZ) {
    const float finishZ = finishLine ? finishLine->position().z : 0.0f;
    return static_cast<float>(static_cast<int>(std::floor((posZ - finishZ) / 100.0f))) * 0.5f + 1.5f;
}

void LevelController::ChangeCar(int /*id*/) {}
void LevelController::ChangeColor(int /*id*/) {}

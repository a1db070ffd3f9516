#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

class PlayerMovement;
class Template;

/// Sits on the root of every stage: spawns the player car and the rivals, ranks
/// the player, and turns the stop past the finish into the coin multiplier.
/// (First form: what the level flow and the screens call; the race brings the cars.)
class LevelController : public Component {
public:
    std::shared_ptr<Template> playerObj;
    std::shared_ptr<Template> enemyObj;
    TransformRef<Transform> portalExit;
    TransformRef<Transform> portalEnter;
    float minSpeedEnemy = 25.0f;
    float maxSpeedEnemy = 40.0f;
    TransformRef<Transform> finishLine;
    /// The player car's controller, set when the cars are spawned.
    Ref<PlayerMovement> playerMovement;

    /// Spawns the cars of the freshly created stage.
    void Init();
    /// The player's placing, 1 to 9.
    int Position();
    /// The coin multiplier for a stop at world depth `posZ`.
    float GetMultiplier(float posZ);
    bool IsFinish() const { return true; }
    void ChangeCar(int id);
    void ChangeColor(int id);
};

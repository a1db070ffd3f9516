#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"

class EnemyMovement;
class PlayerMovement;
class Template;

/// The controller on every stage's root: spawns the player car and the eight
/// rivals, ranks the player during the race, and turns the distance the player car
/// travelled past the finish marker into the coin multiplier.
class LevelController : public Component {
public:
    /// How many rivals start a race.
    static constexpr int kRivals = 8;

    /// The player car template (holds a PlayerMovement).
    std::shared_ptr<Template> playerObj;
    /// The rival car template (holds an EnemyMovement).
    std::shared_ptr<Template> enemyObj;
    /// Where the player car reappears when it leaves the shortcut piece; hidden by Init.
    TransformRef<> portalExit;
    /// The entry portal on the stage.
    TransformRef<> portalEnter;
    /// Bounds of the rivals' cruising speed, units per second.
    float minSpeedEnemy = 25.0f;
    float maxSpeedEnemy = 40.0f;
    /// Set by Init.
    Ref<PlayerMovement> playerMovement;
    std::vector<Ref<EnemyMovement>> enemies;
    /// The Finish marker of the stage.
    TransformRef<> finishLine;

    /// Spawns the player car and the rivals and dresses the player car.
    void Init();
    /// Keeps the shown placing right through the race, however a rival was passed
    /// (a car flying over a rival's position checker never touches it).
    void Update() override;
    /// The placing from the cars' depths, changing nothing.
    int CountPosition() const;
    /// The player's placing from 1 to 9, shown and stored as the race's placing.
    int Position();
    /// The coin multiplier for a stop at world depth `posZ`: 1.5 within the first
    /// 100 units past the finish marker, 0.5 more for each further 100.
    float GetMultiplier(float posZ) const;
    /// The finish gauge's result: the race camera takes its finish framing and the
    /// player car is launched down the finish ramp by `value` (1 strongest .. 4 weakest).
    void LaunchPlayer(int value);
    bool IsFinish() const { return true; }
    /// New player model in the stored paint.
    void ChangeCar(int id);
    void ChangeColor(int id);

    /// The multiplier for a stop `distance` units past the finish marker.
    static float MultiplierAt(float distance);
};

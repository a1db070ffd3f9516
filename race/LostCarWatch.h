#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class Scene;

/// Makes sure every race ends, whatever the stage data: on the player car's body,
/// it wrecks the car through its own wreck path (`PlayerMovement::Die`) once the car
/// has left every track, that is when it falls well below the lowest road, or when
/// it stands still for `kStillSeconds` of game time away from the finish ground.
class LostCarWatch : public Component {
public:
    /// How long the car may stand still (moving less than `kStillDistance`) before the finish.
    static constexpr float kStillSeconds = 10.0f;
    static constexpr float kStillDistance = 1.0f;
    /// How far below the lowest road the car counts as fallen off the world.
    static constexpr float kFallMargin = 30.0f;

    void FixedUpdate() override;

    /// The lowest world height of the roads and finish ground in the scene
    /// (colliders on those layers); +infinity when there are none.
    static float LowestGround(const Scene& scene);

private:
    bool measured_ = false;
    float lowestGround_ = 0.0f;
    Vec3 anchor_{0.0f};
    float stillSeconds_ = 0.0f;
};

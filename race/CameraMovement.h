#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

/// The race camera controller: follows the player car, flies through portals and
/// swings to the finish framing. (First form: the level load's reset; the race
/// brings the follow and the flights.)
class CameraMovement : public Component {
public:
    /// Where the camera wants to be relative to the player car.
    Vec3 offset{8.0f, 20.0f, -20.0f};
    /// The target point the camera eases towards.
    TransformRef<Transform> camPos;

    /// Stops every tween of the game and puts the camera back to its start framing.
    void ResetCamera();
    void Transition(Transform& t);
    void TransitionExit(Transform& t);
    void FinishCamera();
};

#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

/// The race camera: keeps behind and above the player car, flies into a portal
/// and cuts to the other side when the car takes one, and swings to a lower,
/// straight framing for the finish launch.
class CameraMovement : public Component {
public:
    /// Where the camera wants to be relative to the player car. X and Y are set at
    /// every level load; Z is the designer's.
    Vec3 offset{8.0f, 20.0f, -20.0f};
    /// The target point, kept at car + offset every frame; the camera eases to it.
    TransformRef<> camPos;
    /// X and Y of `offset` as every level load sets them (the designer's framing).
    Vec2 startOffset{8.0f, 20.0f};
    /// The camera's rotation while following, Euler degrees.
    Vec3 followRotation{30.0f, -20.0f, 0.0f};

    void LateUpdate() override;
    /// Back to the start placement; stops every running tween of the game.
    void ResetCamera();
    /// Flies into the entry portal `t`, then cuts to the shortcut's spawn point.
    void Transition(Transform& t);
    /// Flies into the exit portal `t`, then cuts to the stage's exit marker.
    void TransitionExit(Transform& t);
    /// The finish framing: onto the car's line, lower, facing straight down the track.
    void FinishCamera();

    bool isTransition() const { return isTransition_; }
    float followCamSpeed() const { return followCamSpeed_; }

private:
    void Fly(Transform& t, float backOff, bool toShortcut);

    bool isTransition_ = false;
    float followCamSpeed_ = 1.0f;
};

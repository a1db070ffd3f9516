#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class Camera;

/// What the race camera adds on top of its follow, to sell the speed: a field of
/// view that widens with the car's speed, short shakes (a ram, a hard landing, a
/// boost pad, a wreck) and a brief kick when a green zone speeds the car up. It sits
/// on the race camera after `CameraMovement` and undoes its own offsets before the
/// follow runs again, so the follow never sees them. The "Screen shake" setting off
/// leaves only the widening field of view.
class CameraEffects : public Component {
public:
    /// Degrees the field of view widens at top speed (more on a boost above it).
    float speedWidening = 5.0f;
    /// Degrees the green-zone kick widens it at first; it fades over `kickSeconds`.
    float kickWidening = 7.0f;
    float kickSeconds = 0.35f;
    /// Units the camera is pushed back at the start of a kick.
    float kickPush = 1.2f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    /// A shake of up to `strength` units that fades over `seconds` (real time).
    void Shake(float strength, float seconds);
    /// The green-zone kick.
    void Kick();

    /// The race camera's effects, or nullptr.
    static CameraEffects* Active();
    /// Whether the player wants shakes, kicks and speed lines (the stored setting).
    static bool ShakeAllowed();

    /// What the effects add this frame, for checks.
    float fieldOfViewAdded() const { return addedFov_; }
    Vec3 positionAdded() const { return addedPosition_; }

private:
    Camera* camera_ = nullptr;
    float baseFov_ = 60.0f;
    float addedFov_ = 0.0f;
    Vec3 addedPosition_{0.0f};
    float shakeStrength_ = 0.0f;
    float shakeSeconds_ = 0.0f;
    float shakeLeft_ = 0.0f;
    float kickLeft_ = 0.0f;
};

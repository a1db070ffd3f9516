/*
 * Adds a widening with speed, kicks and shakes to the camera for one frame at a time. LateUpdate
 * works out the offsets, applies them and records the push; the next Update takes them off again.
 * Shake and Kick only start timers, which LateUpdate counts down.
 */
#include "race/CameraEffects.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/scene/Random.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/CameraMovement.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"

CameraEffects* CameraEffects::Active() {
    const GameManager* gm = GameManager::Instance();
    CameraMovement* follow = gm ? gm->camMove.Get() : nullptr;
    return follow ? follow->gameObject().GetComponent<CameraEffects>() : nullptr;
}

bool CameraEffects::ShakeAllowed() {
    const GameManager* gm = GameManager::Instance();
    return !gm || gm->ScreenShake();
}

void CameraEffects::Start() {
    camera_ = GetComponent<Camera>();
    if (camera_) baseFov_ = camera_->fieldOfView;
}

void CameraEffects::Update() {
    // Back to where the follow (or a portal flight) left the camera.
    if (addedPosition_ != Vec3(0.0f)) transform().SetPosition(transform().position() - addedPosition_);
    // LateUpdate writes this only when there is a push, so without the reset an old offset would
    // be subtracted again on later frames.
    addedPosition_ = Vec3(0.0f);
    if (camera_) camera_->fieldOfView = baseFov_;
    addedFov_ = 0.0f;
}

void CameraEffects::Shake(float strength, float seconds) {
    if (!ShakeAllowed() || seconds <= 0.0f) return;
    // A stronger shake replaces a weaker one still running; a weaker one does not cut a strong one short.
    const float now = shakeSeconds_ > 0.0f ? shakeStrength_ * shakeLeft_ / shakeSeconds_ : 0.0f;
    // Compared with what is left of the running shake: 0.6 over 0.5 s with 0.25 s to go counts as
    // 0.3, so a new 0.2 is ignored.
    if (strength < now) return;
    shakeStrength_ = strength;
    shakeSeconds_ = seconds;
    shakeLeft_ = seconds;
}

void CameraEffects::Kick() {
    if (ShakeAllowed()) kickLeft_ = kickSeconds;
}

void CameraEffects::LateUpdate() {
    // Unscaled, so kicks and shakes fade in real time whatever the time scale.
    const float dt = Time::unscaledDeltaTime();
    const GameManager* gm = GameManager::Instance();
    LevelController* level = gm ? gm->LevelController.Get() : nullptr;
    const PlayerMovement* player = level ? level->playerMovement.Get() : nullptr;

    float widen = 0.0f;
    // A player is found only through gm, so gm is not null once player is set.
    if (player && gm->IsGameplay && !player->isFinish && !player->isDie) {
        widen = speedWidening * std::clamp(player->GetCurrentSpeed(), 0.0f, 1.3f);
    }
    Vec3 push(0.0f);
    // Switching the setting off drops a running shake or kick, so it does not resume when switched
    // on again.
    if (!ShakeAllowed()) {
        shakeLeft_ = 0.0f;
        kickLeft_ = 0.0f;
    }
    if (kickLeft_ > 0.0f) {
        // Falls from 1 to 0: with the default fields and 0.175 s left of 0.35, k is 0.5, which
        // adds 3.5 degrees and pushes back 0.6 units along world z.
        const float k = kickLeft_ / std::max(kickSeconds, 1e-3f);
        widen += kickWidening * k;
        push.z -= kickPush * k;
        kickLeft_ = std::max(0.0f, kickLeft_ - dt);
    }
    if (shakeLeft_ > 0.0f) {
        const float s = shakeStrength_ * shakeLeft_ / std::max(shakeSeconds_, 1e-3f);
        push += Vec3(Random::Range(-s, s), Random::Range(-s, s), Random::Range(-s, s) * 0.5f);
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    }
    if (camera_) {
        addedFov_ = widen;
        camera_->fieldOfView = baseFov_ + widen;
    }
    if (push != Vec3(0.0f)) {
        addedPosition_ = push;
        transform().SetPosition(transform().position() + push);
    }
}

GAME_COMPONENT(CameraEffects, field("speedWidening", &CameraEffects::speedWidening),
               field("kickWidening", &CameraEffects::kickWidening), field("kickSeconds", &CameraEffects::kickSeconds),
               field("kickPush", &CameraEffects::kickPush));

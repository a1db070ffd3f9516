/*
 * Eases the camera towards the player's position plus an offset, and lets tweens take over for
 * portal flights. A flight sets isTransition_, which holds the follow off until its move
 * completes, and zeroes followCamSpeed_, so the follow eases in again after landing.
 */
#include "race/CameraMovement.h"

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "race/RaceMath.h"

void CameraMovement::LateUpdate() {
    const GameManager* gm = GameManager::Instance();
    Transform* player = gm->Player.Get();
    if (!player) return;
    const Vec3 target = player->position() + offset;
    if (Transform* point = camPos.Get()) point->SetPosition(target);
    if (isTransition_) return;
    // The factor grows by the frame time, so about one second after starting from zero it reaches
    // 1 and the camera sits exactly on the target.
    transform().SetPosition(math::Slerp(transform().position(), target, math::Clamp01(followCamSpeed_)));
    followCamSpeed_ += Time::deltaTime();
}

void CameraMovement::ResetCamera() {
    Tween::KillAll();
    Tween::Kill(transform());
    transform().SetEulerAngles(followRotation);
    // Only x and y are restored, the two that FinishCamera changes; z keeps its value.
    offset.x = startOffset.x;
    offset.y = startOffset.y;
}

void CameraMovement::Fly(Transform& t, float backOff, bool toShortcut) {
    isTransition_ = true;
    followCamSpeed_ = 0.0f;
    // The callback runs later, when the camera may be gone, so it holds a Ref and checks it rather
    // than using this.
    Ref<CameraMovement> self(this);
    Tween::Move(transform(), t.position() - Vec3(0.0f, 0.0f, backOff), 0.75f).OnComplete([self, toShortcut] {
        CameraMovement* camera = self.Get();
        if (!camera) return;
        const GameManager* gm = GameManager::Instance();
        Transform* land = nullptr;
        if (toShortcut) {
            LevelControllerShortcut* shortcut = gm->LevelControllerShortcut.Get();
            land = shortcut ? shortcut->spawnPoint.Get() : nullptr;
        } else {
            LevelController* level = gm->LevelController.Get();
            land = level ? level->portalExit.Get() : nullptr;
        }
        // Cuts straight to the landing point; the follow then resumes from there while the
        // rotation is still turning back.
        if (land) camera->transform().SetPosition(land->position());
        Tween::Rotate(camera->transform(), camera->followRotation, 0.75f);
        camera->isTransition_ = false;
    });
    Tween::Rotate(transform(), t.eulerAngles(), 0.75f);
}

void CameraMovement::Transition(Transform& t) { Fly(t, 6.0f, true); }

void CameraMovement::TransitionExit(Transform& t) { Fly(t, 12.0f, false); }

void CameraMovement::FinishCamera() {
    // Tweens the offset rather than the position, because LateUpdate keeps following and reads the
    // offset each frame.
    Tween::To(*this, [this] { return offset.x; }, [this](float x) { offset.x = x; }, 0.0f, 0.5f);
    Tween::To(*this, [this] { return offset.y; }, [this](float y) { offset.y = y; }, 12.0f, 0.5f);
    Tween::Rotate(transform(), {30.0f, 0.0f, 0.0f}, 0.5f);
}

GAME_COMPONENT(CameraMovement, field("offset", &CameraMovement::offset), field("camPos", &CameraMovement::camPos),
               field("startOffset", &CameraMovement::startOffset), field("followRotation", &CameraMovement::followRotation));

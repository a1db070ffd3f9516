#include "race/CameraMovement.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

GAME_COMPONENT(CameraMovement, field("offset", &CameraMovement::offset), field("camPos", &CameraMovement::camPos));

void CameraMovement::ResetCamera() {
    Tween::KillAll();
    Tween::Kill(transform());
    transform().SetEulerAngles(Vec3(30.0f, -20.0f, 0.0f));
    offset.x = 8.0f;
    offset.y = 20.0f;
}

void CameraMovement::Transition(Transform& /*t*/) {}
void CameraMovement::TransitionExit(Transform& /*t*/) {}
void CameraMovement::FinishCamera() {}

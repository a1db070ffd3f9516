#include "race/RaceScreens.h"

#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"

UIGameplay* RaceScreens::Gameplay() {
    Engine* engine = Engine::Current();
    if (!engine || !engine->scene().FindFirst<UIManager>()) return nullptr;
    UIManager* ui = UIManager::Instance();
    return ui ? ui->uiGameplay.Get() : nullptr;
}

Camera* RaceCamera() {
    if (Camera* camera = GameManager::Instance()->cam.Get()) return camera;
    return Camera::main();
}

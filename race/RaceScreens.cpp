#include "race/RaceScreens.h"

#include "platform/scene/Engine.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"

UIGameplay* RaceScreens::Gameplay() {
    Engine* engine = Engine::Current();
    if (!engine || !engine->scene().FindFirst<UIManager>()) return nullptr;
    UIManager* ui = UIManager::Instance();
    return ui ? ui->uiGameplay.Get() : nullptr;
}

#include "screens/UISettings.h"

#include "platform/data/ComponentRegistry.h"
#include "screens/UIManager.h"

GAME_COMPONENT(UISettings);

void UISettings::Init() {}
void UISettings::Accept() {
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, 0.5f);
}
void UISettings::Sound(bool /*active*/) {}
void UISettings::Vibrate(bool /*active*/) {}
void UISettings::DisableUI() {}

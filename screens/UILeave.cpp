#include "screens/UILeave.h"

#include "platform/data/ComponentRegistry.h"
#include "screens/UIManager.h"

GAME_COMPONENT(UILeave);

void UILeave::Cancel() {
    if (UIManager* ui = UIManager::Instance()) ui->UIState(UISTATE::MENU, 0.33f);
}
void UILeave::Confirm() {}
void UILeave::AnimationDone() {}

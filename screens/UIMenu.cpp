#include "screens/UIMenu.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(UIMenu);

void UIMenu::EnableUI() {}
void UIMenu::Play() {}
void UIMenu::Setting() {}
void UIMenu::Shop() {}

#include "screens/UIShop.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(UIShop);

Routine UIShop::Init() { co_return; }
void UIShop::EnableUI() {}
void UIShop::UpdatePrice() {}

#include "screens/UIWin.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(UIWin);

void UIWin::EnableUI() {}
void UIWin::Continue() {}

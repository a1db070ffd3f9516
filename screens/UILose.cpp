#include "screens/UILose.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(UILose);

void UILose::EnableUI() {}
void UILose::Continue() {}
void UILose::Retry() {}

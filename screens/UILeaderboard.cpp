#include "screens/UILeaderboard.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(UILeaderboard);

void UILeaderboard::EnableUI() {}
void UILeaderboard::Continue() {}
void UILeaderboard::Retry() {}

#include "screens/UIGameplay.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"

GAME_COMPONENT(UIGameplay, field("home", &UIGameplay::home), field("tutorial", &UIGameplay::tutorial));

void UIGameplay::EnableUI() {}
void UIGameplay::UpdatePosition(int /*position*/) {}
void UIGameplay::Streak(int /*count*/) {}
void UIGameplay::GetCoin(int /*value*/) {}
void UIGameplay::EnableMultiplier() {}
void UIGameplay::DisableMultiplier() {}
void UIGameplay::StopSpeedBar() {}
void UIGameplay::Home() {}
void UIGameplay::CloseTutorial() {}

#include "core/AdsManager.h"

#include "platform/ComponentRegistry.h"

GAME_COMPONENT(AdsManager, field("iosKey", &AdsManager::iosKey), field("androidKey", &AdsManager::androidKey));

/*
 * Exposes the two key strings to component data by name.
 */
#include "core/AdsManager.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(AdsManager, field("iosKey", &AdsManager::iosKey), field("androidKey", &AdsManager::androidKey));

/*
 * Registers Finish as a component without any fields to fill.
 */
#include "race/Finish.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(Finish);

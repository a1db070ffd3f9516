#include "race/LevelControllerShortcut.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Transform.h"

GAME_COMPONENT(LevelControllerShortcut, field("spawnPoint", &LevelControllerShortcut::spawnPoint),
               field("portalExit", &LevelControllerShortcut::portalExit));

void LevelControllerShortcut::Awake() {
    if (portalExit) startPos = portalExit->position();
}

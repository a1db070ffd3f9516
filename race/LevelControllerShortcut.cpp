/*
 * Notes where the exit portal stands as the piece wakes; with no portal set, startPos keeps its
 * zero default.
 */
#include "race/LevelControllerShortcut.h"

#include "platform/data/ComponentRegistry.h"

void LevelControllerShortcut::Awake() {
    if (portalExit) startPos = portalExit->position();
}

GAME_COMPONENT(LevelControllerShortcut, field("spawnPoint", &LevelControllerShortcut::spawnPoint),
               field("portalExit", &LevelControllerShortcut::portalExit));

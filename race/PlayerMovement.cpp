#include "race/PlayerMovement.h"

void PlayerMovement::BoostPlayer(int /*multi*/) {}

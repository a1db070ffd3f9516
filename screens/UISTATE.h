#pragma once

#include <cstdint>

/// The screen states the screen manager switches between.
enum class UISTATE : int32_t {
    MENU = 0,
    LEAVE = 1,
    INGAME = 2,
    SETTINGS = 3,
    WIN = 4,
    LOSE = 5,
    SHOP = 6,
    LEADERBOARD = 7,
};

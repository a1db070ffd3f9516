#pragma once

#include <cstdint>

/// The game's sound effects; the value indexes the audio manager's effect clips.
enum class SFX : int32_t {
    ACCEPT = 0,
    BUY = 1,
    COIN = 2,
    DECLINE = 3,
    WIN = 4,
    LOSE = 5,
    RANDOM = 6,
    GETSKIN = 7,
    FINISH = 8,
    FINISH_HOLE = 9,
    HIT = 10,
    EXPLODE = 11,
    UNLOCK = 12,
    BOOST = 13,
    PORTAL_ENTER = 14,
    PORTAL_EXIT = 15,
};

/// The looping car sounds; the value indexes the audio manager's loop clips.
enum class BGM : int32_t {
    CAR = 0,   ///< engine
    TIRE = 1,  ///< tyre screech
};

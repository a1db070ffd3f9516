#pragma once

#include <string>

/// One race of a generated stage, played by a scripted finger through the
/// engine's input on the game's own start scene (tuning, cars, layer matrix), with
/// the race's stand-in finish gauge in place of the screens.
namespace StageBot {

enum class Driver {
    Planned,   ///< reads the stage and plans its lanes: holds on the ground, lets go in the air,
               ///< steers round red portals and slowing zones, into the portal, speed zones, boosts and coins
    Careless,  ///< puts the finger down at the start and never moves or lifts it
    Idle,      ///< never touches the screen after Play
};

struct Result {
    bool finished = false;    ///< came to rest after the finish
    bool destroyed = false;
    bool tookPortal = false;
    float raceSeconds = 0.0f;  ///< game time from the start to the finish line (or the crash)
    int placing = 9;
    float multiplier = 0.0f;
    int coins = 0;
    int launch = 0;  ///< the needle result the car was launched with (1 best .. 4)
    /// Race second from which the player led to the finish line (-1: never led at the line).
    float leadFrom = -1.0f;
    /// Placing as the cars stood at a third / two thirds of the race time (to the
    /// finish line, or the wreck).
    int placingAt33 = 9;
    int placingAt66 = 9;
    /// Share of the race time (on the stage, before the finish line) with a rival
    /// within `kCloseUnits` of the player, ahead or behind.
    float closeShare = 0.0f;
};

/// A rival this near (about four car lengths) counts as close.
constexpr float kCloseUnits = 16.0f;

/// Plays stage `stage` (with that shortcut piece) once; `seed` fixes the rivals.
Result Race(int stage, const std::string& shortcut, Driver driver, unsigned seed);

/// Drives the player car from just before the finish, at top speed, through the line
/// and launches it with needle result `launch`; returns where it stopped, as its
/// distance past the finish marker (NaN when it did not stop).
float LaunchDistance(int stage, int launch);

/// The shortcut piece the level load may pair with a stage: that band's own theme, variant 1.
std::string OwnShortcut(int stage);

}  // namespace StageBot

#pragma once

#include <string>

/// What one loop of the game did, as the bot saw it: the race and its reward, the
/// stored progress before and after, and what the shop did before the race.
struct RaceRecord {
    int loop = 0;                 ///< 1 for the first loop of the run
    int stage = 0;                ///< stage number of the race
    std::string shortcut;         ///< name of the shortcut piece of the race
    int placing = 0;              ///< 1 to 9
    int coins = 0;                ///< coin value picked up in the race (before bonus and multiplier)
    float multiplier = 0.0f;      ///< finish multiplier
    int reward = 0;               ///< what the leaderboard pays into the money
    int moneyBefore = 0;          ///< stored money when Play was pressed
    int moneyAfter = 0;           ///< stored money back on the menu
    int levelBefore = 0;
    int levelAfter = 0;
    double raceSeconds = 0.0;     ///< game seconds from the start to the end of the race
    float stopZ = 0.0f;           ///< where the car came to rest (depth along the track)
    bool destroyed = false;       ///< the race ended with the car destroyed
    // What the shop did before this race (-1: nothing).
    int boughtCar = -1;           ///< car model won in the shop
    int boughtColor = -1;         ///< paint colour won in the shop
    int selectedCar = -1;         ///< car model selected by a tap in the shop
    int selectedColor = -1;       ///< paint colour selected by a tap in the shop
    double residentMB = 0.0;      ///< resident memory back on the menu, in MiB (0: not measured)

    /// One compact JSON object on one line.
    std::string ToJsonLine() const;
};

#pragma once

#include <vector>

#include "platform/scene/Object.h"

class GameObject;
class PlayerMovement;

/// Picks the lane the car should steer for: clear of the red portals ahead, through
/// the exit of the shortcut piece, with coins and blue portals as a bonus. It reads the track only; the steering itself
/// is the race's autopilot (a finger on the engine's input).
class LanePlanner {
public:
    struct Tuning {
        float lookAhead = 70.0f;          ///< units ahead of the car that count
        /// Red portals count from further ahead: a flight (finger up, no steering) can carry
        /// the car most of the way to one.
        float redLookAhead = 130.0f;
        float redPortalClearance = 4.8f;  ///< sideways distance kept from a red portal's centre (half its width, the car's half width, a margin)
        float laneMargin = 1.0f;          ///< lanes stay this far inside the side limit
    };

    LanePlanner() = default;
    explicit LanePlanner(Tuning tuning) : tuning_(tuning) {}

    /// Forgets the track; call when a new race begins.
    void Reset();
    /// The lane (world x) to steer for now.
    float Choose(const PlayerMovement& car);

private:
    struct Marker {
        Ref<GameObject> object;
        int kind;  // 0 red portal, 1 coin, 2 blue portal, 3 exit portal
    };
    void Scan();

    Tuning tuning_;
    std::vector<Marker> markers_;
    bool scanned_ = false;
    float last_ = 0.0f;
};

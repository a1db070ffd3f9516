#pragma once

#include <vector>

#include "platform/scene/Object.h"
#include "race/RaceAutopilot.h"

class GameObject;
class PlayerMovement;

/// Picks the lanes the car should steer for, from what the track holds: clear of the
/// red portals and the slowing zones, into the blue portal and through the exit of the
/// shortcut piece, over speed zones, boost pads and coins. It reads the track only; the
/// steering itself is the race's autopilot (a finger on the engine's input).
///
/// Two ways to plan share one reading of the track: lane by lane as the race goes
/// (`Choose`, the autoplay bot: it looks a stretch ahead of the car), or once for a
/// whole track piece before the race (`PlanTrack`, the stage bot).
class LanePlanner {
public:
    /// What a lane choice weighs: the things on the track, by what they do to the car.
    enum class Kind { RedPortal, Coin, EntryPortal, ExitPortal, SlowZone, FastZone, Booster, Other };
    /// A tagged thing on the track: its kind, its middle, and half its length along the track.
    struct Marker {
        Kind kind;
        float x, z, halfLength;
    };
    /// What `o` stands for on the track, from its tag (`Other` for a tag no lane choice weighs).
    static Marker Read(GameObject& o);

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

    /// The lanes for the whole of `track` (whose middle is at x = `centreX`), planned
    /// before the race: from each depth on, the lane (relative to the middle) to be in.
    static std::vector<RaceAutopilot::Lane> PlanTrack(GameObject& track, float centreX);

private:
    struct Tracked {
        Ref<GameObject> object;
        Kind kind;
        float halfLength;  ///< read once: zones keep their size through a race
    };
    void Scan();

    Tuning tuning_;
    std::vector<Tracked> markers_;
    bool scanned_ = false;
    float last_ = 0.0f;
};

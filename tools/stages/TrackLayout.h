#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Recipe.h"

namespace stagegen {

using glm::vec3;

/// Rough car figures the layout plans with (coin arcs, where flights come down).
/// The bot run proves the stages; these only shape them.
struct FlightModel {
    float gravity = 30.0f;      ///< units per second squared, downward
    float launchSpeed = 45.0f;  ///< a typical speed at a ramp's lip
};

/// Half the width of the road: the cars keep within 7 of the middle, the road leaves room beside them.
constexpr float kRoadHalfWidth = 10.0f;

/// A straight stretch of road surface from (z0, y0) to (z1, y1).
struct Segment {
    enum class Surface { Road, Ramp, Start } surface = Surface::Road;
    float z0, y0, z1, y1;
    float HeightAt(float z) const { return y0 + (y1 - y0) * (z - z0) / (z1 - z0); }
    float PitchDegrees() const;  ///< positive when going down
};

/// The hole after a ramp: a catch floor below the road that climbs back to the landing.
struct Pit {
    float z0, z1;
    float floorY;  ///< floor height, under both edges
    float landY;   ///< road height where the landing starts
};

struct Zone {
    std::string tag;  ///< "Increase" or "Decrease", as the game finds it once the piece is placed
    float x, z0, z1;
};

/// A landing piece: its zones sit under one object that may be turned round.
struct Landing {
    float centreZ, centreY, pitch;
    bool turned;
    std::vector<Zone> zones;
};

struct Placed {
    vec3 position;
    float pitch = 0.0f;  ///< degrees, positive nose down
};

/// The end of a stage. The finish line stands on the lip of a kicker, so the car is
/// in the air when the needle launches it (on the road the drive would take the push
/// back). It lands on the finish ground: a flat stretch where the braking takes off
/// the speed every car brings, then a steep run-down where the slope nearly cancels
/// the braking, so that the few units per second between two needle results carry
/// the car a band further each, then a flat run-out and a wall.
struct FinishShape {
    float flat = 100.0f;    ///< braking stretch after the landing, units of z
    float steep = 300.0f;   ///< run-down, units of z
    float slope = 0.25f;    ///< drop per unit of z on the run-down
    float runOut = 250.0f;  ///< flat end, units of z
};

struct FinishLayout {
    float lineZ = 0, y = 0;              ///< the finish line and marker (on the kicker's lip)
    float rampZ0 = 0, rampRise = 0;      ///< the kicker ends at lineZ
    float groundZ0 = 0, groundZ1 = 0;    ///< the finish ground
    float groundY0 = 0;
    FinishShape shape;
    float GroundHeightAt(float z) const;
};

/// Where everything of a recipe goes, in the stage's own space (+z down the hill).
struct TrackLayout {
    std::vector<Segment> segments;  ///< in order along z
    std::vector<Pit> pits;
    std::vector<Placed> jumps;       ///< ramp lips
    std::vector<Landing> landings;
    std::vector<Placed> coins;
    std::vector<Placed> boosts;
    std::vector<Placed> redPortals;
    bool hasPortal = false;
    Placed portal;
    bool hasExit = false;
    Placed exit;                     ///< where the car comes back (stage) or the exit gate (shortcut)
    bool hasFinish = false;
    FinishLayout finish;
    float startZ = 0, endZ = 0;      ///< first and last road z (finish ground included)

    /// Road (or pit floor) height under z.
    float HeightAt(float z) const;
};

/// Lays the pieces one after another. A stage starts on a flat start area for the
/// cars' start points; a shortcut piece starts at its spawn point. False with
/// `error` when the recipe cannot be built (a gap not after a ramp, no finish...).
bool LayOut(const Recipe& recipe, bool shortcut, const FlightModel& flight, const FinishShape& finish, TrackLayout& out,
            std::string& error);

}  // namespace stagegen

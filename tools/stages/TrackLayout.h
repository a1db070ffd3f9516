#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Recipe.h"
#include "race/RaceContent.h"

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

/// The end of a stage (the race's own finish figures): a straight run-in, gently
/// downhill, with the finish line at its end, and the finish ground going on down at the
/// same slope, painted with the multiplier bands, a wall at its far end. The car slides
/// onto it without a bump or a jump, so where it stops depends on how hard the needle
/// launched it and how fast it came, not on how it happened to bounce: each better
/// needle result carries it a band further.
struct FinishShape {
    float runIn = RaceFinish::RunIn;         ///< straight road before the line, units of z
    float length = RaceFinish::GroundLength; ///< finish ground from the line to the wall, units of z
    float slope = RaceFinish::Slope;         ///< drop per unit of z, run-in and finish ground alike
};

struct FinishLayout {
    float runInZ0 = 0;                ///< where the straight run-in starts
    float lineZ = 0, y = 0;           ///< the finish line and marker
    float groundZ0 = 0, groundZ1 = 0; ///< the finish ground (it starts at the line)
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

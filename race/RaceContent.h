#pragma once

// What the track and car templates and the race agree on: the physics layers, the
// tags the contacts read, the names the level looks up, and the finish ground the
// needle's launch is tuned for. The stage generator (tools/stages) writes these into
// every stage; the race reads them back. The built stages and the hand-written car
// templates store the names and numbers: change one only together with them.
//
// Kept free of engine headers so the stage tools build without the engine.

namespace RaceLayers {
/// Decor, triggers and everything without a special role.
constexpr int Default = 0;
/// Never hit by a raycast (the engine's own layer of that role, checked where the race
/// sees both). The car models sit here, so that no ground probe of a car (or of a decor
/// vehicle) ever lands on a car's own model.
constexpr int IgnoreRaycast = 2;
/// The drivable road: what the cars' grounded probes look for.
constexpr int Road = 8;
/// The ground behind the finish ramp. It must never be in a car's ground mask: a
/// grounded car is held at its cruising speed and would never come to rest.
constexpr int FinishGround = 9;
/// The rigid bodies of the cars (player and rivals).
constexpr int CarBody = 10;
/// The car models, which collide with each other but never push any car body.
constexpr int CarModel = IgnoreRaycast;
/// The rivals' position checkers: they only meet car bodies.
constexpr int Checker = 12;
/// Triggers only the car bodies read (landing zones, jumps, the finish line).
constexpr int BodyTrigger = 13;
/// Triggers only the car models read (coins, boost pads, portals).
constexpr int ModelTrigger = 14;
/// The display cars' lanes beside the road: out of the race cars' reach.
constexpr int DecorLanes = Default;

constexpr int Bit(int layer) { return 1 << layer; }
/// The ground mask of the car templates.
constexpr int GroundMask = Bit(Road);
}  // namespace RaceLayers

/// The tags the race's contacts and the bots read on the track and the cars.
namespace RaceTags {
/// An object without a role.
constexpr const char* Untagged = "Untagged";
/// The road's collision surfaces (a landing on one ends a flight).
constexpr const char* Ground = "Ground";
/// The finish ground's solid boxes: touching one starts the braking.
constexpr const char* Finish = "Finish";
/// The finish line's trigger: the slow motion and the needle start here.
constexpr const char* FinishLine = "FinishLine";
/// A ramp's lip: a jump taken fast enough counts for the streak.
constexpr const char* Jump = "Jump";
/// Landing zones: speeds the car up, or slows it down (and wrecks it while held).
constexpr const char* Increase = "Increase";
constexpr const char* Decrease = "Decrease";
/// A boost pad.
constexpr const char* Booster = "Booster";
constexpr const char* Coin = "Coin";
/// The blue portal into the shortcut piece, the gate out of it, and a red portal (a wreck).
constexpr const char* PortalEnter = "PortalEnter";
constexpr const char* PortalExit = "PortalExit";
constexpr const char* PortalRed = "PortalRed";
/// A rival's position checker, and a rival's body (car templates).
constexpr const char* PositionChecker = "PositionChecker";
constexpr const char* Enemy = "Enemy";
}  // namespace RaceTags

/// Objects a stage or a shortcut piece holds under these names, which its level
/// component's fields point at.
namespace RaceNames {
/// The stage's entry portal (a gate tagged `PortalEnter`).
constexpr const char* EntryPortal = "Portal";
/// Where the car comes back onto the stage, and the shortcut piece's exit gate.
constexpr const char* PortalExit = "PortalExit";
/// Where the car appears in a shortcut piece.
constexpr const char* SpawnPoint = "SpawnPoint";
}  // namespace RaceNames

/// The end every stage shares. A straight run-in, gently downhill, to the finish line,
/// then the finish ground going on down at the same slope to a wall, painted with a
/// multiplier band every `BandLength` units past the line. The needle's launch
/// (`PlayerMovement::kLaunchPushSeconds`) is tuned on this ground: arriving at top
/// speed, each better needle result stops the car one band further.
namespace RaceFinish {
/// Straight road before the line, units of z.
constexpr float RunIn = 60.0f;
/// Finish ground from the line to the wall, units of z.
constexpr float GroundLength = 800.0f;
/// Drop per unit of z, run-in and finish ground alike.
constexpr float Slope = 0.05f;
/// Length of a multiplier band, and the multipliers: the first band's, and the step to the next.
constexpr float BandLength = 100.0f;
constexpr float FirstMultiplier = 1.5f;
constexpr float MultiplierStep = 0.5f;
}  // namespace RaceFinish

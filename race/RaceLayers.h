#pragma once

#include "platform/physics/Physics.h"

/// The physics layers the race content uses. The track templates, the car
/// templates and the collision matrix of the start scene agree on these numbers.
namespace RaceLayers {
/// Decor, triggers and everything without a special role.
constexpr int Default = 0;
/// Never hit by a raycast. The car models sit here, so that no ground probe of a car
/// (or of a decor vehicle) ever lands on a car's own model.
constexpr int IgnoreRaycast = Physics::IgnoreRaycastLayer;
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

constexpr int Bit(int layer) { return 1 << layer; }
/// The ground mask of the car templates.
constexpr int GroundMask = Bit(Road);
}  // namespace RaceLayers

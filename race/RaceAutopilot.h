#pragma once

#include <vector>

#include "platform/scene/Component.h"

class PlayerMovement;

/// A scripted finger that drives the player car through the engine's input, as a
/// player would: it holds on the ground, lets go in the air (or keeps holding to
/// dive), drags sideways to follow a lane plan, and taps the finish gauge. For the
/// test scene, the tests and the benchmark.
class RaceAutopilot : public Component {
public:
    /// From world depth `fromZ` on, steer towards `x`.
    struct Lane {
        float fromZ;
        float x;
    };
    std::vector<Lane> lanes{{-1e9f, 0.0f}};
    /// Keep holding in the air (dive), and so land on zones with the finger down.
    bool diveInAir = false;
    /// Put the finger down again once a flight has lasted this long (negative: never).
    float diveAfter = -1.0f;
    /// Tap the finish gauge this many game seconds after the finish line (negative: never tap).
    float tapAfter = 0.0f;
    /// Window width in pixels the finger moves in.
    float windowWidth = 540.0f;
    /// Lateral speed asked for per unit of distance to the lane, and its limit.
    float laneGain = 3.0f;
    float maxLateral = 18.0f;

    void Update() override;

    float LaneX(float z) const;

private:
    PlayerMovement* Player() const;
    void PressAt(float x);
    void MoveTo(float x);
    void Release();

    bool down_ = false;
    bool tapped_ = false;
    float fingerX_ = 0.0f;
    float finishTimer_ = -1.0f;
};

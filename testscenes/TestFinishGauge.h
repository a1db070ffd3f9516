#pragma once

#include "platform/scene/Component.h"

/// The finish gauge of a race run without screens (the test scene, tests, the
/// benchmark): once the player car crosses the finish line it swings an unseen
/// needle like the in-race display's, launches the car on a tap by where the
/// needle stands, or with the weakest launch after 1 s of game time, and brings
/// normal speed back.
class TestFinishGauge : public Component {
public:
    /// Game seconds the needle has swung; negative while the gauge is not live.
    float timer = -1.0f;
    /// The launch value given, 0 until the car is launched.
    int launched = 0;

    void Update() override;

    /// The needle's signed angle in degrees `seconds` of game time after the gauge started.
    static float NeedleAngle(float seconds);
    /// The launch value (1 best .. 4 weakest) for a needle at `degrees` (signed).
    static int LaunchValue(float degrees);

private:
    void Launch(int value, bool restoreAtOnce);
    float restoreAt_ = -1.0f;
};

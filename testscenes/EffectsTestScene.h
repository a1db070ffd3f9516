#pragma once

struct LaunchOptions;

/// Shows the game's effects in the running engine, on a fixed timeline (seconds of
/// game time; with --fixed-frames, frame = seconds x 60):
///   0 to 4    the hit sparks, coin sparkle, explosion and confetti side by side,
///             requested so that all four are at their peak at about 1.2 s;
///   4 to 10   a car racing down a road seen by a chase camera, wheel trails
///             until 7 s, fire trails after;
///   10 on     the car stopped, the finish confetti thrown up on both sides of it.
/// Used by `--test-scene fx` and the rendered effect checks.
void BuildEffectsTestScene(const LaunchOptions& options);

struct EffectsTestTiming {
    static constexpr double showcasePeak = 1.2;
    static constexpr double raceStart = 4.0;
    static constexpr double fireTrails = 7.0;
    static constexpr double finishStop = 10.0;
};

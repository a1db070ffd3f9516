#pragma once

struct LaunchOptions;

/// Plays the game's sound through the running engine: loads the clips the way the
/// game does, starts the engine and tyre loops, then plays every effect once, one
/// after another, naming each on screen; quits by itself shortly after the last.
/// Used by `--test-scene audio` and the disk-mix test of the game program.
void BuildAudioTestScene(const LaunchOptions& options);

/// The pacing of the scene in real seconds (the disk-mix check reads the mix with it).
struct AudioTestTiming {
    /// Loops alone before the first effect.
    static constexpr double loopsAlone = 1.5;
    /// From one effect to the next.
    static constexpr double effectSpacing = 0.25;
    /// Loops alone after the last effect, before the scene quits.
    static constexpr double tail = 3.0;
};

#pragma once

#include <cstdint>

/// The engine's clocks. Game time is stretched by `timeScale`; real time is not.
class Clock {
public:
    /// Game seconds since start, as of the current frame.
    double time = 0.0;
    /// Real seconds since start, as of the current frame.
    double realtimeSinceStartup = 0.0;
    /// Game seconds of physics simulated so far.
    double fixedTime = 0.0;
    /// Game seconds of the current frame (real seconds x time scale).
    float deltaTime = 0.0f;
    /// Real seconds of the current frame.
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    /// Length of one physics step in game seconds; may change at any time.
    float fixedDeltaTime = 0.02f;
    /// Frames begun so far (the first frame is 1).
    uint64_t frameCount = 0;
    /// Physics steps run so far.
    uint64_t physicsStepCount = 0;
    /// True from a physics step's FixedUpdate to the end of its step routines.
    bool inPhysicsStep = false;
    /// True while the current step is simulated and its contacts are told.
    bool simulatingStep = false;
    /// Length of the physics step in progress (game seconds).
    float stepDeltaTime = 0.0f;
};

/// Read and set the running engine's clock from game code.
class Time {
public:
    /// Game seconds of the current frame; inside a physics step (FixedUpdate, contact
    /// callbacks, routines resumed by the step) the length of that step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double realtimeSinceStartup();
    static uint64_t frameCount();
    /// True while a physics step runs (FixedUpdate, contacts, step routines).
    static bool inFixedTimeStep();
};

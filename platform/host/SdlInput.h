#pragma once

class InputState;
union SDL_Event;

/// The SDL events both hosts read the same way: one finger drives (the first to touch
/// down, until it lifts, whatever its id; some phones give arbitrary ids), Escape and
/// the phone's Back key go back, and the arrow or WASD keys steer and hold.
class SdlInput {
public:
    /// Queues a finger's touch, move or lift when it is the driving finger. Touch
    /// coordinates come normalised to the window; they go out in window pixels.
    void OnFinger(const SDL_Event& e, InputState& input, int width, int height);
    /// Queues Back for the keys that mean it.
    static void OnKeyDown(const SDL_Event& e, InputState& input);
    /// The steering and hold keys as they are held now.
    static void ReadHeldKeys(InputState& input);

    bool fingerDown() const { return drivingFinger_ >= 0; }

private:
    long long drivingFinger_ = -1;
};

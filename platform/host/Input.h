#pragma once

#include <vector>

#include "platform/base/Math.h"

/// What the player did, as of the current frame. Pointer positions are in window
/// pixels with the origin at the bottom-left corner (y grows upwards).
struct InputFrame {
    bool pointerPressed = false;   ///< went down during this frame
    bool pointerHeld = false;      ///< is down at the end of the frame's events
    bool pointerReleased = false;  ///< went up during this frame
    Vec2 pointerPosition{0.0f};
    float horizontalAxis = 0.0f;  ///< -1 left, 0, +1 right (arrow keys, A/D)
    bool backPressed = false;     ///< the phone's Back key (Escape on desktop)
};

/// The engine's input: events are queued as they arrive (from SDL or a test) and
/// applied together when the frame begins.
class InputState {
public:
    void QueuePointerDown(Vec2 position);
    void QueuePointerMove(Vec2 position);
    void QueuePointerUp(Vec2 position);
    void QueueBack();
    /// Which horizontal keys are held; stays until changed.
    void SetHorizontalKeys(bool left, bool right);

    /// Applies the queued events; called by the frame loop at the start of a frame.
    void BeginFrame();
    const InputFrame& frame() const { return frame_; }

private:
    enum class Kind { Down, Move, Up, Back };
    struct Event {
        Kind kind;
        Vec2 position;
    };
    std::vector<Event> queue_;
    InputFrame frame_;
    bool down_ = false;
    bool left_ = false;
    bool right_ = false;
};

/// Game-facing reads of the running engine's input.
class Input {
public:
    static bool PointerPressed();
    static bool PointerHeld();
    static bool PointerReleased();
    static Vec2 PointerPosition();
    static float HorizontalAxis();
    static bool BackPressed();
};

/// Drives the input from a test: each call queues an event for the next frame.
class ScriptedInput {
public:
    explicit ScriptedInput(InputState& input) : input_(input) {}
    void PressAt(float x, float y) {
        last_ = {x, y};
        input_.QueuePointerDown(last_);
    }
    void MoveTo(float x, float y) {
        last_ = {x, y};
        input_.QueuePointerMove(last_);
    }
    void Release() { input_.QueuePointerUp(last_); }
    void ReleaseAt(float x, float y) { input_.QueuePointerUp({x, y}); }
    void Back() { input_.QueueBack(); }
    void HoldHorizontal(float axis) { input_.SetHorizontalKeys(axis < 0, axis > 0); }

private:
    InputState& input_;
    Vec2 last_{0.0f};
};

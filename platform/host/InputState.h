#pragma once

#include <cstddef>
#include <cstdint>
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
    bool holdKey = false;         ///< a key that stands for a held finger (Up, W, Space)
    bool backPressed = false;     ///< the phone's Back key (Escape on desktop)
};

/// The engine's input: events are queued as they arrive (from SDL or a test) and
/// applied together when the frame begins.
///
/// Physics steps have their own view of the pointer's edges, because a frame may run
/// no step at all (60 frames a second over 50 steps): every press and release is seen
/// by exactly one step, the first that follows it, with held and position as at that
/// step. Two edges between the same two steps (a tap quicker than a step) reach two
/// steps in a row, in the order they happened, so the step still sees a press and then
/// a release. Frame code keeps the per-frame edges.
class InputState {
public:
    void QueuePointerDown(Vec2 position);
    void QueuePointerMove(Vec2 position);
    void QueuePointerUp(Vec2 position);
    void QueueBack();
    /// Which horizontal keys are held; stays until changed.
    void SetHorizontalKeys(bool left, bool right);
    /// Whether a key standing for a held finger is down; stays until changed.
    void SetHoldKey(bool held) { holdKey_ = held; }

    /// Applies the queued events; called by the frame loop at the start of a frame.
    void BeginFrame();
    const InputFrame& frame() const { return frame_; }

    /// Takes the next pointer edge for a physics step; called by the frame loop.
    void BeginPhysicsStep();
    /// What the physics step in progress sees.
    const InputFrame& stepFrame() const { return step_; }
    /// Forgets edges no step has seen (the game is frozen and runs no steps).
    void DropStepEdges() { stepEdges_.clear(); }

private:
    enum class Kind { Down, Move, Up, Back };
    struct Event {
        Kind kind;
        Vec2 position;
    };
    enum class Edge : uint8_t { Press, Release };
    /// At most this many edges wait for steps; older ones give way.
    static constexpr size_t kMaxStepEdges = 8;

    std::vector<Event> queue_;
    std::vector<Edge> stepEdges_;
    InputFrame frame_;
    InputFrame step_;
    bool down_ = false;
    bool left_ = false;
    bool right_ = false;
    bool holdKey_ = false;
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
    void HoldKey(bool held) { input_.SetHoldKey(held); }

private:
    InputState& input_;
    Vec2 last_{0.0f};
};

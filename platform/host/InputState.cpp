/*
 * Turns queued input into a snapshot for each frame and a separate one for each physics step.
 * BeginFrame replays the queue into frame_ and also appends presses and releases to stepEdges_,
 * which outlives the frame. BeginPhysicsStep then takes edges from its front, one per step, so an
 * edge waits through frames that run no step.
 */
#include "platform/host/InputState.h"

void InputState::QueuePointerDown(Vec2 position) { queue_.push_back({Kind::Down, position}); }
void InputState::QueuePointerMove(Vec2 position) { queue_.push_back({Kind::Move, position}); }
void InputState::QueuePointerUp(Vec2 position) { queue_.push_back({Kind::Up, position}); }
void InputState::QueueBack() { queue_.push_back({Kind::Back, {}}); }

void InputState::SetHorizontalKeys(bool left, bool right) {
    left_ = left;
    right_ = right;
}

void InputState::BeginFrame() {
    frame_.pointerPressed = false;
    frame_.pointerReleased = false;
    frame_.backPressed = false;
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Kind::Down:
                frame_.pointerPressed = true;
                stepEdges_.push_back(Edge::Press);
                down_ = true;
                frame_.pointerPosition = e.position;
                break;
            case Kind::Move: frame_.pointerPosition = e.position; break;
            case Kind::Up:
                if (down_) {
                    frame_.pointerReleased = true;
                    stepEdges_.push_back(Edge::Release);
                }
                down_ = false;
                frame_.pointerPosition = e.position;
                break;
            case Kind::Back: frame_.backPressed = true; break;
        }
    }
    queue_.clear();
    if (stepEdges_.size() > kMaxStepEdges) {
        // Keep the newest, dropping whole press-release pairs so the order stays sound.
        size_t drop = stepEdges_.size() - kMaxStepEdges;
        // An odd count is rounded up: 11 waiting edges give 3, then 4, and 7 remain.
        if (drop % 2 != 0) ++drop;
        stepEdges_.erase(stepEdges_.begin(), stepEdges_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    frame_.pointerHeld = down_;
    frame_.horizontalAxis = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    frame_.holdKey = holdKey_;
}

void InputState::BeginPhysicsStep() {
    // Position, axis and hold key come from the latest frame, even when the edge taken below is
    // older.
    step_ = frame_;
    step_.pointerPressed = false;
    step_.pointerReleased = false;
    step_.backPressed = false;
    // With no edge waiting, pointerHeld stays as the frame left it.
    if (stepEdges_.empty()) return;
    // A quick tap queues Press and Release: one step sees pressed and held, the next sees released
    // and not held.
    const Edge edge = stepEdges_.front();
    stepEdges_.erase(stepEdges_.begin());
    // Held as just after this edge: a release still waiting means the finger was down.
    step_.pointerPressed = edge == Edge::Press;
    step_.pointerReleased = edge == Edge::Release;
    step_.pointerHeld = edge == Edge::Press;
}

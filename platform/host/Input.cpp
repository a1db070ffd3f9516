/*
 * Gathers input as it arrives and turns it into one snapshot per frame. The Queue calls only
 * append; BeginFrame replays the queue in arrival order into frame_, and the static Input reads
 * fetch that snapshot from the running engine, so code reading it between two BeginFrame calls
 * sees the same answers.
 */
#include "platform/host/Input.h"

#include "platform/scene/Engine.h"

void InputState::QueuePointerDown(Vec2 position) { queue_.push_back({Kind::Down, position}); }
void InputState::QueuePointerMove(Vec2 position) { queue_.push_back({Kind::Move, position}); }
void InputState::QueuePointerUp(Vec2 position) { queue_.push_back({Kind::Up, position}); }
void InputState::QueueBack() { queue_.push_back({Kind::Back, {}}); }

void InputState::SetHorizontalKeys(bool left, bool right) {
    left_ = left;
    right_ = right;
}

void InputState::BeginFrame() {
    // These three last one frame only; the position and down_ carry over when nothing arrives.
    frame_.pointerPressed = false;
    frame_.pointerReleased = false;
    frame_.backPressed = false;
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Kind::Down:
                frame_.pointerPressed = true;
                down_ = true;
                frame_.pointerPosition = e.position;
                break;
            case Kind::Move: frame_.pointerPosition = e.position; break;
            case Kind::Up:
                // An Up without an earlier Down reports no release, though it still moves the
                // pointer.
                if (down_) frame_.pointerReleased = true;
                down_ = false;
                frame_.pointerPosition = e.position;
                break;
            case Kind::Back: frame_.backPressed = true; break;
        }
    }
    queue_.clear();
    frame_.pointerHeld = down_;
    // Both keys together cancel out: 1 - 1 = 0.
    frame_.horizontalAxis = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
}

bool Input::PointerPressed() { return Engine::Get().input().frame().pointerPressed; }
bool Input::PointerHeld() { return Engine::Get().input().frame().pointerHeld; }
bool Input::PointerReleased() { return Engine::Get().input().frame().pointerReleased; }
Vec2 Input::PointerPosition() { return Engine::Get().input().frame().pointerPosition; }
float Input::HorizontalAxis() { return Engine::Get().input().frame().horizontalAxis; }
bool Input::BackPressed() { return Engine::Get().input().frame().backPressed; }

/*
 * Turns presses, drags and taps into pointer events queued on the input, with a tap's release
 * following one frame after its press.
 */
#include "autoplay/Finger.h"

#include "platform/host/InputState.h"

void Finger::BeginFrame() {
    if (releaseNextFrame_) {
        releaseNextFrame_ = false;
        Release();
        return;
    }
    if (settleFrames_ > 0) --settleFrames_;
}

void Finger::Press(Vec2 position) {
    if (down_) Release();
    position_ = position;
    down_ = true;
    input_.QueuePointerDown(position);
}

void Finger::MoveTo(Vec2 position) {
    position_ = position;
    input_.QueuePointerMove(position);
}

void Finger::Release() {
    if (!down_) return;
    down_ = false;
    input_.QueuePointerUp(position_);
}

void Finger::Tap(Vec2 position) {
    Press(position);
    releaseNextFrame_ = true;
    // The BeginFrame that releases returns before counting down, so tapping() turns false at the
    // third BeginFrame after the tap.
    settleFrames_ = 2;
}

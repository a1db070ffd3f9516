#pragma once

#include "platform/base/Math.h"

class InputState;

/// The bot's finger: presses, holds, drags and releases of the one pointer, queued
/// into the engine's input exactly where the host queues mouse and touch events,
/// so the game sees them as it sees a player's. Positions are window pixels with
/// the origin at the bottom-left. Whatever is queued in a frame reaches the game
/// at the start of the next one.
class Finger {
public:
    explicit Finger(InputState& input) : input_(input) {}

    /// Call once at the start of the bot's frame: finishes a tap begun last frame.
    void BeginFrame();

    void Press(Vec2 position);
    void MoveTo(Vec2 position);
    void Release();
    /// Down now, up in the next frame: a click on whatever lies there.
    void Tap(Vec2 position);

    bool down() const { return down_; }
    /// A tap is still under way: waiting for its release, or for the game to have
    /// answered the click (it does so in the frame the release arrives).
    bool tapping() const { return releaseNextFrame_ || settleFrames_ > 0; }
    Vec2 position() const { return position_; }

private:
    InputState& input_;
    Vec2 position_{0.0f};
    bool down_ = false;
    bool releaseNextFrame_ = false;
    int settleFrames_ = 0;
};

#pragma once

/// A subsystem that the frame loop drives at fixed points (physics, tweens,
/// rendering, audio). Systems are registered with the engine and called in
/// registration order at each point.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Step 2: one physics step of `stepSeconds` and its contact callbacks.
    virtual void PhysicsStep(float /*stepSeconds*/) {}
    /// Step 4: tweens and other animation, game time and real time.
    virtual void Animate(float /*gameSeconds*/, float /*realSeconds*/) {}
    /// Step 6: draw the frame.
    virtual void Render() {}
    /// After step 7: objects were removed this frame.
    virtual void AfterDestroyFlush() {}
};

#pragma once

#include <memory>
#include <vector>

#include "platform/scene/EngineSystem.h"
#include "platform/tween/TweenCore.h"

/// Advances every running tween in the frame's animation step: game-time tweens
/// by the scaled frame time, real-time ones by the real frame time. One per engine,
/// made when the first tween starts.
class TweenSystem : public EngineSystem {
public:
    /// The running engine's tween system (made on first use); nullptr with no engine.
    static TweenSystem* Get();
    /// The running engine's tween system if one exists.
    static TweenSystem* Existing();

    void Add(std::shared_ptr<TweenCore> tween);
    /// Stops, without completing, every tween of the target; returns how many.
    int KillTarget(const void* key);
    int KillAll();
    bool HasTweens(const void* key) const;
    int ActiveCount() const;

    void Animate(float gameSeconds, float realSeconds) override;

    /// Advances one tween by `seconds`; public so a tween can be stepped on its own.
    static void Advance(TweenCore& tween, float seconds);

private:
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    bool iterating_ = false;
};

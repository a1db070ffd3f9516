#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

enum class LoopType {
    /// Each loop starts again from the start value.
    Restart,
    /// Every other loop plays backwards, from the end value to the start value.
    Yoyo,
};

/// The state of one running tween. Game code holds a `Tween` handle; the tween
/// system owns the state and advances it.
struct TweenCore {
    /// What the tween animates, for stopping by target (a transform or a component).
    const void* key = nullptr;
    /// Life of the target object; the tween ends silently once it reads dead.
    std::shared_ptr<ObjectLife> life;
    /// Optional: false once the owner is on its way out (marked for destruction), so
    /// the tween ends at once instead of at the end of the frame.
    std::function<bool()> ownerStays;

    float durationSeconds = 0.0f;
    float delaySeconds = 0.0f;
    Ease ease = Ease::OutQuad;
    /// Number of loops; -1 loops forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    /// Advances by real time (not slowed or stopped by the time scale).
    bool realTime = false;
    std::function<void()> onComplete;

    /// Reads the start value when the tween begins (after its delay); false when the target is gone.
    std::function<bool()> begin;
    /// Writes the value at an eased progress (0 = start, 1 = end); false when the target is gone.
    std::function<bool(float)> apply;

    // Run state.
    float delayLeft = 0.0f;
    float elapsed = 0.0f;
    bool started = false;
    bool finished = false;

    bool TargetAlive() const { return (!life || life->alive) && (!ownerStays || ownerStays()); }
};

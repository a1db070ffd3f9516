#pragma once

#include <functional>

#include "platform/base/Math.h"

class Transform;

/// Shrinks an object out of view or grows it into view with a small overshoot,
/// alone or child by child. Scale tweens in game time with the default ease.
class AnimationObjectManager {
public:
    using Callback = std::function<void()>;

    /// Grows the target to 1.1 times its scale in half of `duration`, then shrinks it
    /// to nothing in `duration`, calls `onComplete` and hides it. An object already
    /// at scale zero is left alone (no callback). With `onParent` the same happens to
    /// each direct child that is not at scale zero; the target is hidden with them
    /// and only the first child handled carries `onComplete`.
    static void Shrinked(Transform& target, float duration, bool onParent, Callback onComplete = {});

    /// Shows the target and grows it from nothing to 1.1 times `targetSize` in
    /// `duration`, then to `targetSize` in `duration`, then calls `onComplete`.
    /// Nothing grows when both the scale and `targetSize` are zero. With `onParent`
    /// each direct child grows back to the scale it had instead (`targetSize` is not
    /// used) and only the first child carries `onComplete`.
    static void Growth(Transform& target, const Vec3& targetSize, float duration, bool onParent,
                       Callback onComplete = {});

private:
    static void ShrinkOne(Transform& target, float duration, Callback onShrunk);
    static void GrowOne(Transform& target, const Vec3& size, float duration, Callback onGrown);
};

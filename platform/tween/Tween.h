#pragma once

#include <functional>
#include <memory>

#include "platform/base/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"

class Component;
class GameObject;
class Transform;
class Object;
class RectTransform;
class Graphic;
class CanvasGroup;
class Slider;

/// A timed animation of one value of a target. The factories start the tween at
/// once (it begins moving on the next animation step); the setters shape it and
/// return the handle so they chain:
///
///     Tween::LocalRotate(needle, {0, 0, 50}, 0.2f)
///         .SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
///     Tween::PunchScale(panel, Vec3(0.4f), 0.3f).SetUpdate(true).OnComplete([] { ... });
///
/// The start value is read when the tween begins, after its delay. The default ease
/// is out-quad. A tween whose target object is destroyed ends silently, without its
/// completion callback. A handle may outlive its tween; calls on it then do nothing.
class Tween {
public:
    Tween() = default;

    // Transforms (world or local space, degrees for rotations).
    static Tween Move(Transform& target, const Vec3& worldTo, float durationSeconds);
    static Tween LocalMove(Transform& target, const Vec3& localTo, float durationSeconds);
    /// Moves by `worldDelta` in total, adding only its own change each step, so that
    /// it composes with other moves of the same target.
    static Tween BlendableMoveBy(Transform& target, const Vec3& worldDelta, float durationSeconds);
    /// Rotates to world Euler angles the shortest way.
    static Tween Rotate(Transform& target, const Vec3& eulerTo, float durationSeconds);
    /// Rotates to local Euler angles the shortest way.
    static Tween LocalRotate(Transform& target, const Vec3& localEulerTo, float durationSeconds);
    static Tween Scale(Transform& target, const Vec3& localScaleTo, float durationSeconds);
    static Tween Scale(Transform& target, float uniformScaleTo, float durationSeconds);
    /// Shakes the scale about its start value: first towards start + punch, then back
    /// and forth with falling amplitude (`vibrato` swings per second, `elasticity` 0..1
    /// how far it swings past the start), ending exactly on the start value.
    static Tween PunchScale(Transform& target, const Vec3& punch, float durationSeconds, int vibrato = 10,
                            float elasticity = 1.0f);

    // Widgets.
    static Tween Fade(Graphic& target, float alphaTo, float durationSeconds);
    static Tween Fade(CanvasGroup& target, float alphaTo, float durationSeconds);
    static Tween AnchorPos(RectTransform& target, const Vec2& anchoredTo, float durationSeconds);
    static Tween AnchorPosX(RectTransform& target, float xTo, float durationSeconds);
    static Tween AnchorPosY(RectTransform& target, float yTo, float durationSeconds);
    static Tween SliderValue(Slider& target, float valueTo, float durationSeconds);

    /// A plain number through a getter and a setter, owned by `owner` (the component
    /// that starts it, usually `*this`): it is filed under the owner for Kill(owner)
    /// and ends silently, its setter never called again, as soon as the owner (or the
    /// owner's object) is destroyed.
    static Tween To(Component& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                    float durationSeconds);
    static Tween To(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                    float durationSeconds);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    /// `count` loops (-1 = endless) of the given kind.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// True: advances by real time, unaffected by the time scale.
    Tween& SetUpdate(bool realTime);
    Tween& OnComplete(std::function<void()> callback);
    /// Files the tween under a target, for Kill(target) and for ending with it.
    Tween& SetTarget(Transform& target);
    Tween& SetTarget(Object& target);

    /// Stops this tween where it is, without completing it.
    void Kill();
    /// Still running (not completed, not stopped, target alive).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    /// Stops every tween of the target where it is, without completing; returns how many.
    static int Kill(const Transform& target);
    static int Kill(const Object& target);
    /// Stops every tween of the game, without completing.
    static int KillAll();
    static bool IsTweening(const Transform& target);
    static bool IsTweening(const Object& target);
    /// Tweens still running.
    static int ActiveCount();

    /// Offset of a punch at eased progress `t` (0 at both ends).
    static Vec3 PunchOffset(const Vec3& punch, float t, float durationSeconds, int vibrato, float elasticity);

private:
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
    static Tween Start(std::shared_ptr<TweenCore> core);
    static Tween StartNumber(const Object& owner, std::function<bool()> ownerStays, std::function<float()> getter,
                             std::function<void(float)> setter, float to, float durationSeconds);
    static Tween StartOnTransform(Transform& target, std::function<bool(Transform&)> begin,
                                  std::function<void(Transform&, float)> apply, float durationSeconds);

    std::shared_ptr<TweenCore> core_;
};

/*
 * Builds each kind of tween as a shared TweenCore holding two closures: begin, which captures the
 * start value, and apply, which writes the value for a given eased progress. The factories funnel
 * through a few builders that fill in the key, the life and a checked duration, then Start hands
 * the core to the tween system and returns a handle sharing it. Setters and Kill on a handle
 * therefore act on the same state the system holds. The static stop and query calls match tweens
 * by key address, so the pointer type filed in a key has to match the one searched for.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace {

/// A transform held safely: empty once its object is gone or its transform was swapped.
struct TransformHandle {
    Ref<GameObject> owner;
    Transform* transform = nullptr;

    explicit TransformHandle(Transform& t) : owner(&t.gameObject()), transform(&t) {}
    // The raw pointer is handed out only after the owner is found alive and still has this very
    // transform, so a stale pointer is compared but never dereferenced.
    Transform* Get() const {
        GameObject* go = owner.Get();
        return (go && &go->transform() == transform) ? transform : nullptr;
    }
};

// The negated comparison also catches NaN, which fails every ordering test. So -1, NaN and
// infinity all become 0 with a warning, while 0 itself passes silently.
float SafeDuration(float seconds) {
    if (!(seconds >= 0.0f) || std::isinf(seconds)) {
        Log::Warning("Tween: duration is not a finite number of seconds; using 0");
        return 0.0f;
    }
    return seconds;
}

// Progress may leave 0..1 with back and elastic eases, and the overshoot must survive: from 0 to
// 10 at t = 1.1 gives 11.
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

/// A component target: the tween ends with the component.
template <class T, class Begin, class Apply>
std::shared_ptr<TweenCore> ComponentTween(T& target, Begin begin, Apply apply, float durationSeconds) {
    auto core = std::make_shared<TweenCore>();
    // The cast comes before the conversion to void*, so the address equals the one Kill(const
    // Object&) and IsTweening(const Object&) look up, even if Object is not at the start of T.
    core->key = static_cast<const Object*>(&target);
    core->life = target.Life();
    core->durationSeconds = SafeDuration(durationSeconds);
    Ref<T> ref(&target);
    // Both closures hold a weak reference and look the target up again on each call, so they
    // report false instead of touching a destroyed component.
    core->begin = [ref, begin]() mutable {
        T* t = ref.Get();
        return t && begin(*t);
    };
    core->apply = [ref, apply](float p) mutable {
        T* t = ref.Get();
        if (!t) return false;
        apply(*t, p);
        return true;
    };
    return core;
}

}  // namespace

Tween Tween::Start(std::shared_ptr<TweenCore> core) {
    if (TweenSystem* system = TweenSystem::Get()) {
        // Passes a copy of the shared pointer because the handle returned below needs the same
        // core.
        system->Add(core);
    } else {
        Log::Warning("Tween: no engine is running; the tween does nothing");
        // Marking the core finished makes the handle read inactive, and a later OnComplete on it
        // is ignored.
        core->finished = true;
    }
    return Tween(std::move(core));
}

Tween Tween::StartOnTransform(Transform& target, std::function<bool(Transform&)> begin,
                              std::function<void(Transform&, float)> apply, float durationSeconds) {
    auto core = std::make_shared<TweenCore>();
    core->key = &target;
    // A transform is filed under its own address but lives as long as its game object. A swapped
    // transform leaves that life intact, so it is the handle check in begin and apply that notices
    // the swap.
    core->life = target.gameObject().Life();
    core->durationSeconds = SafeDuration(durationSeconds);
    TransformHandle handle(target);
    core->begin = [handle, begin = std::move(begin)]() {
        Transform* t = handle.Get();
        return t && begin(*t);
    };
    core->apply = [handle, apply = std::move(apply)](float p) {
        Transform* t = handle.Get();
        if (!t) return false;
        apply(*t, p);
        return true;
    };
    return Start(std::move(core));
}

Tween Tween::Move(Transform& target, const Vec3& worldTo, float durationSeconds) {
    // begin and apply are separate closures, so the start value sits in shared storage that one
    // fills and the other reads. The other factories here use the same pattern.
    auto from = std::make_shared<Vec3>();
    return StartOnTransform(
        target, [from](Transform& t) { *from = t.position(); return true; },
        [from, worldTo](Transform& t, float p) { t.SetPosition(LerpUnclamped(*from, worldTo, p)); }, durationSeconds);
}

Tween Tween::LocalMove(Transform& target, const Vec3& localTo, float durationSeconds) {
    auto from = std::make_shared<Vec3>();
    return StartOnTransform(
        target, [from](Transform& t) { *from = t.localPosition(); return true; },
        [from, localTo](Transform& t, float p) { t.SetLocalPosition(LerpUnclamped(*from, localTo, p)); },
        durationSeconds);
}

Tween Tween::BlendableMoveBy(Transform& target, const Vec3& worldDelta, float durationSeconds) {
    auto applied = std::make_shared<Vec3>(0.0f);
    return StartOnTransform(
        target, [applied](Transform&) { *applied = Vec3(0.0f); return true; },
        [applied, worldDelta](Transform& t, float p) {
            // Only the difference from the previous step is added. With a delta of 10, progress
            // 0.3 then 0.5 adds 3 and then 2; when progress falls, the difference turns negative
            // and the move is taken back.
            const Vec3 now = worldDelta * p;
            t.SetPosition(t.position() + (now - *applied));
            *applied = now;
        },
        durationSeconds);
}

Tween Tween::Rotate(Transform& target, const Vec3& eulerTo, float durationSeconds) {
    auto from = std::make_shared<Quat>();
    // Slerp takes the shorter arc, so going from 0 to 350 degrees turns 10 degrees backwards. The
    // result is normalized because glm blends linearly between nearly equal rotations, which does
    // not keep unit length exactly.
    const Quat to = math::Euler(eulerTo);
    return StartOnTransform(
        target, [from](Transform& t) { *from = t.rotation(); return true; },
        [from, to](Transform& t, float p) { t.SetRotation(glm::normalize(glm::slerp(*from, to, p))); },
        durationSeconds);
}

Tween Tween::LocalRotate(Transform& target, const Vec3& localEulerTo, float durationSeconds) {
    auto from = std::make_shared<Quat>();
    const Quat to = math::Euler(localEulerTo);
    return StartOnTransform(
        target, [from](Transform& t) { *from = t.localRotation(); return true; },
        [from, to](Transform& t, float p) { t.SetLocalRotation(glm::normalize(glm::slerp(*from, to, p))); },
        durationSeconds);
}

Tween Tween::Scale(Transform& target, const Vec3& localScaleTo, float durationSeconds) {
    auto from = std::make_shared<Vec3>();
    return StartOnTransform(
        target, [from](Transform& t) { *from = t.localScale(); return true; },
        [from, localScaleTo](Transform& t, float p) { t.SetLocalScale(LerpUnclamped(*from, localScaleTo, p)); },
        durationSeconds);
}

Tween Tween::Scale(Transform& target, float uniformScaleTo, float durationSeconds) {
    return Scale(target, Vec3(uniformScaleTo), durationSeconds);
}

Vec3 Tween::PunchOffset(const Vec3& punch, float t, float durationSeconds, int vibrato, float elasticity) {
    // Progress outside the open range 0..1, including ease overshoot and NaN, gives no offset;
    // past 1 the fading factor below would otherwise turn negative and flip the punch.
    if (!(t > 0.0f) || t >= 1.0f) return Vec3(0.0f);
    // Half-swings over the whole punch; at least out and back.
    const int halfSwings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * durationSeconds));
    // A punch of 0.4 over 0.5 s at vibrato 10 has 5 half-swings: at t = 0.1 the sine is 1 and the
    // offset 0.4 * 0.9 = 0.36; at t = 0.3 the sine is -1 and the offset -0.28.
    const float wave = std::sin(math::kPi * static_cast<float>(halfSwings) * t);
    // Elasticity scales only the negative half-swings, so 0 keeps the value from ever crossing to
    // the far side of its start.
    const float swing = wave >= 0.0f ? wave : wave * std::clamp(elasticity, 0.0f, 1.0f);
    return punch * (swing * (1.0f - t));
}

Tween Tween::PunchScale(Transform& target, const Vec3& punch, float durationSeconds, int vibrato, float elasticity) {
    auto from = std::make_shared<Vec3>();
    // Checked here because PunchOffset needs the same duration to count swings; the builder's own
    // check then passes it without a second warning.
    const float duration = SafeDuration(durationSeconds);
    return StartOnTransform(
        target, [from](Transform& t) { *from = t.localScale(); return true; },
        [from, punch, duration, vibrato, elasticity](Transform& t, float p) {
            t.SetLocalScale(*from + PunchOffset(punch, p, duration, vibrato, elasticity));
        },
        duration);
}

Tween Tween::Fade(Graphic& target, float alphaTo, float durationSeconds) {
    auto from = std::make_shared<float>();
    // Only alpha is written, so other code may change the red, green and blue channels while the
    // fade runs.
    return Start(ComponentTween(
        target, [from](Graphic& g) { *from = g.color.a; return true; },
        [from, alphaTo](Graphic& g, float p) { g.color.a = *from + (alphaTo - *from) * p; }, durationSeconds));
}

Tween Tween::Fade(CanvasGroup& target, float alphaTo, float durationSeconds) {
    auto from = std::make_shared<float>();
    return Start(ComponentTween(
        target, [from](CanvasGroup& g) { *from = g.alpha; return true; },
        [from, alphaTo](CanvasGroup& g, float p) { g.alpha = *from + (alphaTo - *from) * p; }, durationSeconds));
}

Tween Tween::AnchorPos(RectTransform& target, const Vec2& anchoredTo, float durationSeconds) {
    auto from = std::make_shared<Vec2>();
    return StartOnTransform(
        target,
        [from](Transform& t) {
            *from = static_cast<RectTransform&>(t).anchoredPosition();
            return true;
        },
        [from, anchoredTo](Transform& t, float p) {
            static_cast<RectTransform&>(t).SetAnchoredPosition(*from + (anchoredTo - *from) * p);
        },
        durationSeconds);
}

Tween Tween::AnchorPosX(RectTransform& target, float xTo, float durationSeconds) {
    auto from = std::make_shared<float>();
    return StartOnTransform(
        target,
        [from](Transform& t) {
            *from = static_cast<RectTransform&>(t).anchoredPosition().x;
            return true;
        },
        [from, xTo](Transform& t, float p) {
            auto& rect = static_cast<RectTransform&>(t);
            // Takes y afresh on each step, so an AnchorPosY tween can run on the same rectangle
            // without either undoing the other.
            rect.SetAnchoredPosition({*from + (xTo - *from) * p, rect.anchoredPosition().y});
        },
        durationSeconds);
}

Tween Tween::AnchorPosY(RectTransform& target, float yTo, float durationSeconds) {
    auto from = std::make_shared<float>();
    return StartOnTransform(
        target,
        [from](Transform& t) {
            *from = static_cast<RectTransform&>(t).anchoredPosition().y;
            return true;
        },
        [from, yTo](Transform& t, float p) {
            auto& rect = static_cast<RectTransform&>(t);
            // The mirror of AnchorPosX: x is read afresh and only y is driven.
            rect.SetAnchoredPosition({rect.anchoredPosition().x, *from + (yTo - *from) * p});
        },
        durationSeconds);
}

Tween Tween::SliderValue(Slider& target, float valueTo, float durationSeconds) {
    auto from = std::make_shared<float>();
    return Start(ComponentTween(
        target, [from](Slider& s) { *from = s.value(); return true; },
        [from, valueTo](Slider& s, float p) { s.SetValue(*from + (valueTo - *from) * p); }, durationSeconds));
}

Tween Tween::To(Component& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                float durationSeconds) {
    Ref<Component> ref(&owner);
    // Turns false as soon as either the component or its game object is marked for destruction,
    // while the component itself can still be reached.
    auto stays = [ref] {
        const Component* c = ref.Get();
        return c && !c->isMarkedForDestroy() && !c->gameObject().isMarkedForDestroy();
    };
    return StartNumber(owner, std::move(stays), std::move(getter), std::move(setter), to, durationSeconds);
}

Tween Tween::To(GameObject& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                float durationSeconds) {
    Ref<GameObject> ref(&owner);
    auto stays = [ref] {
        const GameObject* go = ref.Get();
        return go && !go->isMarkedForDestroy();
    };
    return StartNumber(owner, std::move(stays), std::move(getter), std::move(setter), to, durationSeconds);
}

// Neither closure checks the owner; that is left to life and ownerStays, which
// TweenCore::TargetAlive combines. An empty getter starts from 0 and an empty setter writes
// nothing.
Tween Tween::StartNumber(const Object& owner, std::function<bool()> ownerStays, std::function<float()> getter,
                         std::function<void(float)> setter, float to, float durationSeconds) {
    auto core = std::make_shared<TweenCore>();
    core->key = &owner;
    core->life = owner.Life();
    core->ownerStays = std::move(ownerStays);
    core->durationSeconds = SafeDuration(durationSeconds);
    auto from = std::make_shared<float>();
    core->begin = [from, getter = std::move(getter)]() {
        *from = getter ? getter() : 0.0f;
        return true;
    };
    core->apply = [from, to, setter = std::move(setter)](float p) {
        if (setter) setter(*from + (to - *from) * p);
        return true;
    };
    return Start(std::move(core));
}

Tween& Tween::SetEase(Ease ease) {
    // Setters skip an empty handle, so chaining on a default-constructed Tween is harmless.
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the tween has started. Negative, NaN and infinite delays count as none.
    if (core_ && !core_->started) {
        core_->delaySeconds = (seconds > 0.0f && !std::isinf(seconds)) ? seconds : 0.0f;
        core_->delayLeft = core_->delaySeconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (core_) {
        // Any negative count means endless and 0 is raised to 1, so -5 is stored as -1.
        core_->loops = count < 0 ? -1 : std::max(1, count);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (core_) core_->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Keeps a single callback, so a later call replaces the earlier one.
    if (core_ && !core_->finished) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(Transform& target) {
    if (core_) {
        core_->key = &target;
        core_->life = target.gameObject().Life();
        // The old predicate watches the previous owner, so it is dropped along with the old key
        // and life. begin and apply are untouched and still act on what they were built for.
        core_->ownerStays = nullptr;
    }
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (core_) {
        core_->key = &target;
        core_->life = target.Life();
        core_->ownerStays = nullptr;
    }
    return *this;
}

void Tween::Kill() {
    // Only sets the flag; no value is written and no callback runs here.
    if (core_) core_->finished = true;
}

// The target is tested as well, because it can die before anything marks the tween finished.
bool Tween::IsActive() const { return core_ && !core_->finished && core_->TargetAlive(); }

// Matches only tweens filed under this transform; a Fade on a component of the same object has a
// different key and keeps running. With no system there is nothing to stop, so the answer is 0
// without a warning.
int Tween::Kill(const Transform& target) {
    TweenSystem* system = TweenSystem::Existing();
    return system ? system->KillTarget(&target) : 0;
}

// Reaches tweens filed under exactly this object: passing a game object does not stop those filed
// under its transform or its components.
int Tween::Kill(const Object& target) {
    TweenSystem* system = TweenSystem::Existing();
    return system ? system->KillTarget(&target) : 0;
}

int Tween::KillAll() {
    TweenSystem* system = TweenSystem::Existing();
    return system ? system->KillAll() : 0;
}

bool Tween::IsTweening(const Transform& target) {
    TweenSystem* system = TweenSystem::Existing();
    return system && system->HasTweens(&target);
}

bool Tween::IsTweening(const Object& target) {
    TweenSystem* system = TweenSystem::Existing();
    return system && system->HasTweens(&target);
}

int Tween::ActiveCount() {
    TweenSystem* system = TweenSystem::Existing();
    return system ? system->ActiveCount() : 0;
}

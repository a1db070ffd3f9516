/*
 * Holds the running tweens and steps them in Animate with either game or real time. Add puts a
 * tween in the list, and Advance takes it through delay, begin, easing and completion. Killing or
 * finishing a tween just sets its finished flag; the list shrinks at the end of Animate, so
 * indexes hold while callbacks add or kill tweens.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/base/Log.h"

TweenSystem* TweenSystem::Get() { return Engine::CurrentPart<TweenSystem>(); }
TweenSystem* TweenSystem::Existing() { return Engine::ExistingPart<TweenSystem>(); }

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
    // A negative delay counts as none. Advance counts delayLeft down and leaves delaySeconds as it
    // was set.
    tween->delayLeft = std::max(0.0f, tween->delaySeconds);
    tweens_.push_back(std::move(tween));
}

int TweenSystem::KillTarget(const void* key) {
    int count = 0;
    // Marks without erasing, so a callback can call this while Animate walks the list.
    for (auto& t : tweens_) {
        if (!t->finished && t->key == key) {
            t->finished = true;
            ++count;
        }
    }
    return count;
}

int TweenSystem::KillAll() {
    int count = 0;
    for (auto& t : tweens_) {
        if (!t->finished) {
            t->finished = true;
            ++count;
        }
    }
    return count;
}

bool TweenSystem::HasTweens(const void* key) const {
    // A tween whose target has died stays listed until Advance next reaches it, so finished alone
    // is not enough here.
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [key](const auto& t) { return !t->finished && t->key == key && t->TargetAlive(); });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const auto& t) { return !t->finished && t->TargetAlive(); }));
}

void TweenSystem::Animate(float gameSeconds, float realSeconds) {
    // Tweens started by a completion callback during this pass begin next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Holds its own reference, since a callback that adds a tween can reallocate the vector.
        std::shared_ptr<TweenCore> tween = tweens_[i];
        Advance(*tween, tween->realTime ? realSeconds : gameSeconds);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->finished; }),
                  tweens_.end());
}

void TweenSystem::Advance(TweenCore& tween, float seconds) {
    if (tween.finished) return;
    if (!tween.TargetAlive()) {
        tween.finished = true;
        return;
    }
    // The negated test turns NaN into 0 as well as negative time.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    if (tween.delayLeft > 0.0f) {
        tween.delayLeft -= seconds;
        if (tween.delayLeft > 0.0f) return;
        // Time left over from the delay goes to the tween: a 0.1 s delay and a 0.25 s step leave
        // 0.15 s.
        seconds = -tween.delayLeft;
        tween.delayLeft = 0.0f;
    }
    if (!tween.started) {
        tween.started = true;
        // Runs once, after the delay; a false result ends the tween without onComplete.
        if (tween.begin && !tween.begin()) {
            tween.finished = true;
            return;
        }
    }
    tween.elapsed += seconds;

    const int loops = tween.loops == 0 ? 1 : std::max(-1, tween.loops);
    const float duration = tween.durationSeconds;
    bool complete = false;
    float progress = 1.0f;  // raw progress through the current loop
    bool backwards = false;
    if (!(duration > 0.0f)) {
        if (loops < 0) Log::Warning("Tween: endless loops of a zero-length tween; it completes at once");
        complete = true;
        backwards = tween.loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    } else if (loops > 0 && tween.elapsed >= duration * static_cast<float>(loops)) {
        complete = true;
        // An even count of yoyo loops ends where it began: 2 loops go out and back, so the last
        // value is 0.
        backwards = tween.loopType == LoopType::Yoyo && loops % 2 == 0;
    } else {
        const double loopIndex = std::floor(static_cast<double>(tween.elapsed) / duration);
        progress = static_cast<float>((tween.elapsed - loopIndex * duration) / duration);
        // With duration 2 and elapsed 3, loopIndex is 1 and progress 0.5: an odd loop, played in
        // reverse. Taking off two loops at a time below keeps odd loops odd.
        backwards = tween.loopType == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1;
        // Keep endless tweens from losing precision after hours of running.
        if (loops < 0 && loopIndex >= 2.0) tween.elapsed -= static_cast<float>(2.0 * duration);
    }

    float eased;
    if (complete) {
        // The end value is set exactly, without going through the ease curve.
        eased = backwards ? 0.0f : 1.0f;
    } else {
        eased = backwards ? ease::Evaluate(tween.ease, 1.0f - progress) : ease::Evaluate(tween.ease, progress);
    }
    if (tween.apply && !tween.apply(eased)) {
        tween.finished = true;
        return;
    }
    if (complete) {
        tween.finished = true;
        if (tween.onComplete) {
            // The callback is moved out after finished is set, so it runs at most once and a kill
            // made inside it does not count this tween.
            auto callback = std::move(tween.onComplete);
            tween.onComplete = nullptr;
            callback();
        }
    }
}

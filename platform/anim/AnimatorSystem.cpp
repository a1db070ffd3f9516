/*
 * Holds handles to the enabled animators and advances them on each Animate call, by game or real
 * time as each one asks. Animators join and leave through their own OnEnable and OnDisable.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/anim/Animator.h"

AnimatorSystem* AnimatorSystem::Get() { return Engine::CurrentPart<AnimatorSystem>(); }
AnimatorSystem* AnimatorSystem::Existing() { return Engine::ExistingPart<AnimatorSystem>(); }

void AnimatorSystem::Add(Animator& animator) {
    // Keeps an animator from being listed, and so advanced, twice.
    Remove(animator);
    animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [&](const Ref<Animator>& a) { return a.Get() == &animator || !a; }),
                     animators_.end());
}

void AnimatorSystem::Animate(float gameSeconds, float realSeconds) {
    // An animation event may switch animators on or off: step over a snapshot.
    const std::vector<Ref<Animator>> snapshot = animators_;
    for (const Ref<Animator>& ref : snapshot) {
        Animator* a = ref.Get();
        // Checked at its turn, because an event fired by an earlier animator may have destroyed
        // this one or switched it off.
        if (a && a->isActiveAndEnabled()) a->Advance(a->useRealTime ? realSeconds : gameSeconds);
    }
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
                     animators_.end());
}

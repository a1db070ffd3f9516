#pragma once

#include <vector>

#include "platform/scene/EngineSystem.h"
#include "platform/scene/Object.h"

class Animator;

/// Advances every switched-on animator in the frame's animation step. One per
/// engine, made when the first animator is switched on.
class AnimatorSystem : public EngineSystem {
public:
    static AnimatorSystem* Get();
    static AnimatorSystem* Existing();

    void Add(Animator& animator);
    void Remove(Animator& animator);

    void Animate(float gameSeconds, float realSeconds) override;

private:
    std::vector<Ref<Animator>> animators_;
};

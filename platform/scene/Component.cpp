/*
 * Drives a component through its lifecycle hooks as its object's activity and its own enabled flag
 * change. enableCalled_ pairs each OnDisable with an earlier OnEnable, while awoken_ and started_
 * let Awake and Start run once. Start is queued with the engine and run later through RunStart.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

Transform& Component::transform() const { return owner_->transform(); }

bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    return enableCalled_ && !markedForDestroy_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive or unwoken object only the flag changes; HandleActivated reads it later.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || markedForDestroy_) return;
    if (value) {
        HandleActivated();
    } else if (enableCalled_) {
        // Cleared before the hook, so that switching off again inside OnDisable does not call it
        // twice.
        enableCalled_ = false;
        OnDisable();
    }
}

void Component::HandleActivated() {
    Engine& engine = Engine::Get();
    if (!awoken_) {
        awoken_ = true;
        engine.RegisterComponent(*this);
        Awake();
        // Awake may have switched the object off or destroyed it.
        if (!owner_->activeInHierarchy() || markedForDestroy_) return;
    }
    if (enabled_ && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    }
    // OnEnable may have disabled the component again, hence the second look at enableCalled_.
    if (enableCalled_ && !started_ && !startQueued_) {
        startQueued_ = true;
        engine.QueueStart(*this);
    }
}

void Component::HandleDeactivated() {
    if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
    // Routines end with their object's activity (not with the component's enabled flag).
    if (Engine* engine = Engine::Current()) engine->routines().StopAllOf(*this);
}

void Component::RunStart() {
    // Cleared even when Start is not run, so that a component disabled while waiting can be queued
    // again on its next activation.
    startQueued_ = false;
    if (started_ || !isActiveAndEnabled()) return;
    started_ = true;
    Start();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Get().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Get().routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Get().routines().StopAllOf(*this); }

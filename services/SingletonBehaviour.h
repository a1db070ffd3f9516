#pragma once

#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/data/TypeName.h"

/// Base of the game's managers: one class-wide instance of T reached through
/// `T::Instance()`, found in the scene or created on first use.
///
/// Lookup on every access: empty at once once a T has been destroyed (the game is
/// shutting down); otherwise the stored instance, or the first active T in the
/// scene (marked to survive scene loads when there are several), or a new object
/// "(singleton) T" holding a fresh T (also marked).
///
/// The class-wide state is a part of the running engine, so a new engine starts
/// afresh. Like the rest of the scene it is touched only on the game's thread (the
/// one that ticks the engine), so it takes no lock.
template <class T>
class SingletonBehaviour : public Component {
public:
    static T* Instance() {
        Engine* engine = Engine::Current();
        if (!engine) return nullptr;
        ClassState& s = engine->Part<ClassState>();
        if (s.applicationIsQuitting) return nullptr;
        if (T* found = s.instance.Get()) return found;
        Scene& scene = engine->scene();
        s.instance = scene.FindFirst<T>();
        auto all = scene.FindAll<T>();
        if (all.size() >= 2) {
            s.instance->gameObject().MarkSurviveSceneLoads();
        } else if (!s.instance) {
            GameObject& holder = GameObject::Create("(singleton) " + std::string(TypeName<T>()));
            s.instance = &holder.AddComponent<T>();
            holder.MarkSurviveSceneLoads();
        }
        return s.instance.Get();
    }

    /// True once any T has been destroyed in this run (and when no engine runs); never cleared.
    static bool applicationIsQuitting() {
        const ClassState* s = Engine::CurrentPart<ClassState>();
        return !s || s->applicationIsQuitting;
    }

    /// Marks the class as quitting. Managers clean up in `OnManagerDestroy`, which
    /// runs first, while `T::Instance()` still answers.
    void OnDestroy() final {
        OnManagerDestroy();
        if (ClassState* s = Engine::CurrentPart<ClassState>()) s->applicationIsQuitting = true;
    }

protected:
    /// The manager's own clean-up when it is destroyed (flush a store, stop a sound).
    virtual void OnManagerDestroy() {}

private:
    struct ClassState {
        Ref<T> instance;
        bool applicationIsQuitting = false;
    };
};

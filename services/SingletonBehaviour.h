#pragma once

#include <mutex>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/data/TypeName.h"

/// Base of the game's managers: one class-wide instance of T reached through
/// `T::Instance()`, found in the scene or created on first use.
///
/// Lookup on every access: empty at once once a T has been destroyed (the game is
/// shutting down); otherwise, under the class lock, the stored instance, or the
/// first active T in the scene (marked to survive scene loads when there are
/// several), or a new object "(singleton) T" holding a fresh T (also marked).
///
/// The class-wide state lives once per T and per run: a new engine starts afresh.
template <class T>
class SingletonBehaviour : public Component {
public:
    static T* Instance() {
        ClassState& s = State();
        if (s.applicationIsQuitting) return nullptr;
        std::lock_guard<std::mutex> guard(s.lock);
        if (T* found = s.instance.Get()) return found;
        Scene& scene = Engine::Get().scene();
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

    /// True once any T has been destroyed in this run; never cleared.
    static bool applicationIsQuitting() { return State().applicationIsQuitting; }

    /// Marks the class as quitting. Managers clean up in `OnManagerDestroy`, which
    /// runs first, while `T::Instance()` still answers.
    void OnDestroy() final {
        OnManagerDestroy();
        State().applicationIsQuitting = true;
    }

protected:
    /// The manager's own clean-up when it is destroyed (flush a store, stop a sound).
    virtual void OnManagerDestroy() {}

private:
    struct ClassState {
        Ref<T> instance;
        std::mutex lock;
        bool applicationIsQuitting = false;
        uint64_t generation = 0;
    };

    static ClassState& State() {
        static ClassState state;
        const uint64_t generation = Engine::Generation();
        if (state.generation != generation) {
            // A new run: the class is initialised afresh.
            state.instance.Reset();
            state.applicationIsQuitting = false;
            state.generation = generation;
        }
        return state;
    }
};

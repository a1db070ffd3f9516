#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scene/Engine.h"

/// The enabled components of one kind, kept by their own OnEnable and OnDisable, so
/// that the renderer and the UI find their cameras, lights, renderers and canvases
/// without walking the scene every frame. The order is the order they were enabled
/// in; use `HierarchyBefore` where hierarchy order matters. Members may be marked for
/// destruction (still listed until the end of the frame): test `isActiveAndEnabled`.
template <class T>
class ActiveList {
public:
    static void Add(T& item) {
        std::vector<T*>& list = Items();
        if (std::find(list.rbegin(), list.rend(), &item) == list.rend()) {
            list.push_back(&item);
            ++State().version;
        }
    }
    static void Remove(T& item) {
        std::vector<T*>& list = Items();
        // Most removals are of something enabled lately, or of a whole stage at once.
        auto it = std::find(list.rbegin(), list.rend(), &item);
        if (it != list.rend()) {
            list.erase(std::next(it).base());
            ++State().version;
        }
    }
    static const std::vector<T*>& All() { return Items(); }
    /// Grows with every change of the list (and with every new engine).
    static uint64_t version() {
        Items();
        return State().version;
    }

private:
    struct ListState {
        std::vector<T*> items;
        uint64_t generation = 0;
        uint64_t version = 0;
    };
    static ListState& State() {
        static ListState state;
        return state;
    }
    static std::vector<T*>& Items() {
        // A fresh engine starts a fresh list (one that died mid-test leaves no stale pointers).
        ListState& state = State();
        if (state.generation != Engine::Generation()) {
            state.items.clear();
            state.generation = Engine::Generation();
            ++state.version;
        }
        return state.items;
    }
};

/// True when `a` comes before `b` in the scene's hierarchy order (depth first, roots
/// and children in order), as scene queries return them.
bool HierarchyBefore(const GameObject& a, const GameObject& b);

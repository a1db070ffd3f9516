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
        ListState* state = State();
        if (!state) return;
        std::vector<T*>& list = state->items;
        if (std::find(list.rbegin(), list.rend(), &item) == list.rend()) {
            list.push_back(&item);
            ++state->version;
        }
    }
    static void Remove(T& item) {
        ListState* state = State();
        if (!state) return;
        std::vector<T*>& list = state->items;
        // Most removals are of something enabled lately, or of a whole stage at once.
        auto it = std::find(list.rbegin(), list.rend(), &item);
        if (it != list.rend()) {
            list.erase(std::next(it).base());
            ++state->version;
        }
    }
    static const std::vector<T*>& All() {
        static const std::vector<T*> none;
        ListState* state = State();
        return state ? state->items : none;
    }
    /// Grows with every change of the list; a new engine's list starts above zero.
    static uint64_t version() {
        ListState* state = State();
        return state ? state->version : 0;
    }

private:
    struct ListState {
        std::vector<T*> items;
        uint64_t version = 1;
    };
    /// The running engine's list: a fresh engine starts a fresh one (one that died
    /// mid-test leaves no stale pointers). Nullptr when no engine runs.
    static ListState* State() { return Engine::CurrentPart<ListState>(); }
};

/// True when `a` comes before `b` in the scene's hierarchy order (depth first, roots
/// and children in order), as scene queries return them.
bool HierarchyBefore(const GameObject& a, const GameObject& b);

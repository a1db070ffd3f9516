#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"

/// Owns every game object of the running game, keeps the order of the root
/// objects, answers queries in hierarchy order and removes destroyed objects at
/// the end of the frame.
class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateObject(std::string name, Transform* parent, bool active);
    void MarkForDestroy(GameObject& object);
    void MarkForDestroy(Component& component);
    /// Grows each time an object is marked for destruction (systems that mirror the
    /// scene look for the marked ones only then).
    uint64_t objectsMarked() const { return objectsMarked_; }
    /// A marked object left its marked parent: it is still removed at the end of the frame.
    void QueueMarked(GameObject& object);
    /// Removes everything marked so far (and whatever their OnDestroy marks).
    void FlushDestroyed();
    /// Destroys every object (engine shutdown).
    void DestroyAll();

    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    /// Visits active objects (or all, with includeInactive) depth first, roots and
    /// children in order; the visitor returns false to stop.
    void Visit(const std::function<bool(GameObject&)>& visitor, bool includeInactive = false) const;

    template <class T>
    T* FindFirst() const {
        T* found = nullptr;
        Visit([&](GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        Visit([&](GameObject& go) {
            for (const auto& c : go.components()) {
                if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
            }
            return true;
        });
        return out;
    }
    GameObject* FindByName(std::string_view name) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

    // Root order bookkeeping (used by GameObject).
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    int RootIndexOf(const GameObject& object) const;
    void SetRootIndex(GameObject& object, int index);

private:
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Ref<GameObject>> pendingObjects_;
    uint64_t objectsMarked_ = 0;
    std::vector<Ref<Component>> pendingComponents_;
};

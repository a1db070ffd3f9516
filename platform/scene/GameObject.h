#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

/// A node of the scene: a name, a tag, a layer, an active flag, a transform with
/// children, and a list of components. The scene owns every game object; code
/// elsewhere holds `Ref<GameObject>` or plain pointers for the current call only.
class GameObject : public Object {
public:
    /// Creates an object in the current engine's scene, at the root or under `parent`
    /// (keeping its local pose at zero). Created inactive, its components wait for
    /// their `Awake` until it is first activated.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr, bool active = true);
    /// Marks an object, its children and components for removal at the end of the frame;
    /// their routines stop at once. Marking is final: a marked object moved out from
    /// under its parent is still removed, and an object made or moved under a marked
    /// one is marked with it (it never wakes).
    static void Destroy(GameObject* object);
    /// Marks one component for removal at the end of the frame.
    static void Destroy(Component* component);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    /// Kept out of editor-style hierarchy listings (debug dumps skip it).
    bool hideInHierarchy = false;

    Transform& transform() const { return *transform_; }
    template <class T>
    T* transformAs() const { return dynamic_cast<T*>(transform_.get()); }
    /// Swaps in another kind of transform (the UI rectangle), keeping pose and children.
    void ReplaceTransform(std::unique_ptr<Transform> replacement);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }
    bool isMarkedForDestroy() const { return markedForDestroy_; }

    /// The survive-scene-loads mark. The game has one scene, so it only records the wish.
    void MarkSurviveSceneLoads() { survivesSceneLoads_ = true; }
    bool survivesSceneLoads() const { return survivesSceneLoads_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    /// Adds a component made elsewhere (the template loader builds them by type name).
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
        return out;
    }
    /// First component of T on this object or below it, depth first, children in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform(); t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Used by Transform and Scene.
    void OnParentChanged(bool wasRoot);
    int RootIndex() const;
    void SetRootIndex(int index);

private:
    friend class Scene;
    explicit GameObject(std::string objectName);

    Component& Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    bool ParentActive() const;

    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool markedForDestroy_ = false;
    bool survivesSceneLoads_ = false;
    size_t sceneIndex_ = 0;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && (!activeInHierarchy_ || markedForDestroy_)) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->children()) {
        if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && (!go->activeInHierarchy_ || go->markedForDestroy_)) continue;
        for (const auto& c : go->components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
        const auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

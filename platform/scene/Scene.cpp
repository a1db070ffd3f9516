/*
 * Owns the game objects and takes them through creation, ordering and delayed removal. Destruction
 * has two stages: MarkForDestroy flags things, ends their routines and queues them, and
 * FlushDestroyed later runs the callbacks and frees the memory. The queues hold Refs, so an entry
 * whose target is already gone is skipped. Lookups go through Visit, which walks the hierarchy
 * from the ordered roots_ list, while objects_ is unordered storage.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/Engine.h"

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent, bool active) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& go = *owned;
    // Must equal the object's position in objects_ at all times; DestroyNow uses it to remove the
    // object without a search.
    go.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go.activeSelf_ = active;
    if (parent) {
        // False leaves the local values untouched instead of recomputing them to hold a world
        // pose.
        go.transform().SetParent(parent, false);
    } else {
        roots_.push_back(&go);
        go.RefreshActiveInHierarchy();
    }
    return go;
}

void Scene::AddRoot(GameObject& object) { roots_.push_back(&object); }

void Scene::RemoveRoot(GameObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

int Scene::RootIndexOf(const GameObject& object) const {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

// The index counts positions with the object already taken out: moving A to 1 in [A, B, C] gives
// [B, A, C]. Too large an index means last, a negative one first.
void Scene::SetRootIndex(GameObject& object, int index) {
    RemoveRoot(object);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, &object);
}

void Scene::MarkForDestroy(GameObject& object) {
    if (object.markedForDestroy_) return;
    // Counts once for the whole subtree, not once for each object in it.
    ++objectsMarked_;
    Engine* engine = Engine::Current();
    std::vector<Component*> marked;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->markedForDestroy_ = true;
        for (auto& c : go->components_) {
            c->markedForDestroy_ = true;
            marked.push_back(c.get());
        }
        for (Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
    }
    // Only the top object is queued, since DestroyNow walks its subtree itself.
    pendingObjects_.emplace_back(&object);
    // Its routines end now, not at the end of the frame: a car destroyed in its own
    // contact callback must not drive on for the rest of the frame's steps.
    if (engine) {
        // Runs once the whole subtree is marked, because ending a routine destroys its locals, and
        // code run by that should already see the marks.
        for (Component* c : marked) engine->routines().StopAllOf(*c);
    }
}

void Scene::MarkForDestroy(Component& component) {
    if (component.markedForDestroy_) return;
    component.markedForDestroy_ = true;
    pendingComponents_.emplace_back(&component);
    if (Engine* engine = Engine::Current()) engine->routines().StopAllOf(component);
}

void Scene::QueueMarked(GameObject& object) {
    // The former parent's subtree no longer contains the object, so it needs its own entry. If it
    // ends up queued twice, the second Ref reads as gone.
    if (object.markedForDestroy_) pendingObjects_.emplace_back(&object);
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more things: keep going until nothing is pending.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        // Moved into a local because OnDisable and OnDestroy may queue more while this loop runs;
        // those wait for the next round.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& ref : objects) {
            if (GameObject* go = ref.Get()) DestroyNow(*go);
        }
    }
}

void Scene::DestroyAll() {
    // OnDestroy may create new objects, so this repeats, but at most 16 times. Whatever is left
    // then is freed below without passing through DestroyNow.
    for (int guard = 0; guard < 16 && !objects_.empty(); ++guard) {
        std::vector<GameObject*> rootsCopy = roots_;
        for (GameObject* go : rootsCopy) MarkForDestroy(*go);
        FlushDestroyed();
    }
    objects_.clear();
    roots_.clear();
}

void Scene::DestroyComponentNow(Component& component) {
    Engine* engine = Engine::Current();
    if (component.enableCalled_) {
        // Cleared before the call so that OnDisable cannot be sent twice if the callback leads
        // back here.
        component.enableCalled_ = false;
        component.OnDisable();
    }
    if (engine) engine->ForgetComponent(component);
    if (component.awoken_) component.OnDestroy();
    GameObject& owner = component.gameObject();
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        // Taken out of the list before it is deleted, so the component's destructor runs when the
        // list no longer holds it.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

// Works in three passes over the subtree: every OnDisable, then every OnDestroy, then deletion.
// Callbacks can therefore still reach the other objects of the subtree.
void Scene::DestroyNow(GameObject& object) {
    Engine* engine = Engine::Current();
    // Collect the subtree in hierarchy order: parents before children.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        subtree.push_back(go);
        const auto& kids = go->transform().children();
        // Pushed in reverse so that the first child is popped first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (auto& ref : refs) {
        GameObject* go = ref.Get();
        if (!go) continue;
        // Loops by index and rereads the size, as a callback may add components to the list.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.enableCalled_) {
                c.enableCalled_ = false;
                c.OnDisable();
            }
        }
    }
    for (auto& ref : refs) {
        GameObject* go = ref.Get();
        if (!go) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (engine) engine->ForgetComponent(c);
            if (c.awoken_) {
                c.awoken_ = false;
                c.OnDestroy();
            }
        }
    }
    // Delete children before parents so every transform unhooks from a live parent.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* go = it->Get();
        if (!go) continue;
        if (!go->transform().parent()) RemoveRoot(*go);
        const size_t index = go->sceneIndex_;
        std::unique_ptr<GameObject> doomed = std::move(objects_[index]);
        // The last object fills the gap: removing B from [A, B, C, D] gives [A, D, C], and D's
        // sceneIndex_ becomes 1.
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->sceneIndex_ = index;
        }
        objects_.pop_back();
        doomed.reset();
    }
}

// Skipping an object skips its whole subtree. The stack holds plain pointers, so the visitor may
// mark objects for destruction but must not delete them.
void Scene::Visit(const std::function<bool(GameObject&)>& visitor, bool includeInactive) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && (!go->activeInHierarchy() || go->isMarkedForDestroy())) continue;
        if (!visitor(*go)) return;
        const auto& kids = go->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

// Returns the first match in hierarchy order, or null. Inactive and marked objects are not
// considered.
GameObject* Scene::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    Visit([&](GameObject& go) {
        if (go.name == name) found = &go;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    Visit([&](GameObject& go) {
        if (go.tag == tag) out.push_back(&go);
        return true;
    });
    return out;
}

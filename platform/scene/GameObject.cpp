#include "platform/scene/GameObject.h"

#include "platform/scene/Engine.h"

GameObject::GameObject(std::string objectName)
    : name(std::move(objectName)), transform_(std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() {
    // Components go first: they may still look at the transform while dying.
    components_.clear();
    MarkDead();
}

GameObject& GameObject::Create(std::string name, Transform* parent, bool active) {
    return Engine::Get().scene().CreateObject(std::move(name), parent, active);
}

void GameObject::Destroy(GameObject* object) {
    if (object && Engine::Current()) Engine::Get().scene().MarkForDestroy(*object);
}

void GameObject::Destroy(Component* component) {
    if (component && Engine::Current()) Engine::Get().scene().MarkForDestroy(*component);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform& old = *transform_;
    Transform* parent = old.parent();
    const int sibling = old.GetSiblingIndex();
    replacement->SetLocalPosition(old.localPosition());
    replacement->SetLocalRotation(old.localRotation());
    replacement->SetLocalScale(old.localScale());
    std::vector<Transform*> kids = old.children();
    for (Transform* child : kids) child->SetParent(nullptr, false);
    const bool wasRoot = parent == nullptr;
    if (!wasRoot) old.SetParent(nullptr, false);
    transform_ = std::move(replacement);
    if (!wasRoot) {
        // The old transform's detach registered us as a root; undo that.
        Engine::Get().scene().RemoveRoot(*this);
        transform_->SetParent(parent, false);
        transform_->SetSiblingIndex(sibling);
    }
    for (Transform* child : kids) child->SetParent(transform_.get(), false);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    c.markedForDestroy_ = markedForDestroy_;
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && !markedForDestroy_) c.HandleActivated();
    return c;
}

bool GameObject::ParentActive() const {
    const Transform* parent = transform_->parent();
    return parent == nullptr || parent->gameObject().activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && ParentActive();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // A hook below may destroy or re-parent things: hold handles, not pointers.
    Ref<GameObject> self(this);
    std::vector<Ref<Component>> comps(components_.size());
    for (size_t i = 0; i < components_.size(); ++i) comps[i] = components_[i].get();
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || c->owner_ != this || activeInHierarchy_ != now) continue;
        if (now) {
            if (!c->markedForDestroy_) c->HandleActivated();
        } else {
            c->HandleDeactivated();
        }
    }
    if (!self || activeInHierarchy_ != now) return;
    std::vector<Ref<GameObject>> kids;
    for (Transform* child : transform_->children()) kids.emplace_back(&child->gameObject());
    for (auto& ref : kids) {
        if (GameObject* kid = ref.Get()) kid->RefreshActiveInHierarchy();
    }
}

void GameObject::OnParentChanged(bool wasRoot) {
    Scene& scene = Engine::Get().scene();
    const Transform* parent = transform_->parent();
    const bool isRoot = parent == nullptr;
    if (wasRoot && !isRoot) scene.RemoveRoot(*this);
    if (!wasRoot && isRoot) scene.AddRoot(*this);
    // Marking is final and goes with the hierarchy: whatever comes under a dying object
    // (made there by its OnDestroy, or moved there) dies with it, before anything of
    // it wakes; a marked object moved out of its dying parent is still removed.
    if (parent && parent->gameObject().markedForDestroy_ && !markedForDestroy_) {
        scene.MarkForDestroy(*this);
    } else if (markedForDestroy_) {
        scene.QueueMarked(*this);
    }
    RefreshActiveInHierarchy();
}

int GameObject::RootIndex() const { return Engine::Get().scene().RootIndexOf(*this); }
void GameObject::SetRootIndex(int index) { Engine::Get().scene().SetRootIndex(*this, index); }

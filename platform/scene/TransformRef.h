#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

/// A weak handle to a transform (or a RectTransform): reads empty once its object
/// is destroyed or its transform was swapped for another.
template <class T = Transform>
class TransformRef {
public:
    TransformRef() = default;
    TransformRef(std::nullptr_t) {}
    TransformRef(T* transform) {
        if (transform) {
            owner_ = &transform->gameObject();
            ptr_ = transform;
        }
    }
    TransformRef(T& transform) : TransformRef(&transform) {}

    T* Get() const {
        GameObject* go = owner_.Get();
        return (go && &go->transform() == ptr_) ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        owner_.Reset();
        ptr_ = nullptr;
    }

private:
    Ref<GameObject> owner_;
    T* ptr_ = nullptr;
};

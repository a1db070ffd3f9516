#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scene/Object.h"

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;

/// A behaviour attached to a game object. The engine calls the hooks below; a
/// component overrides the ones it needs.
///
/// Lifecycle: `Awake` once when the component is created on an active object, or
/// on the object's first activation; `OnEnable` each time it becomes active in the
/// hierarchy and enabled; `Start` before its first `Update`; `OnDisable` when it
/// stops being active; `OnDestroy` when the engine removes it (only if it woke).
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Enabled, awake and its object active in the hierarchy (and not being destroyed).
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }
    bool isMarkedForDestroy() const { return markedForDestroy_; }

    bool CompareTag(std::string_view tag) const;
    template <class T>
    T* GetComponent() const;

    /// Starts a routine owned by this component; it runs at once until its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Hooks called by the engine. The empty frame hooks tell the engine so on their
    // first call, and it stops calling them: only the components that have an Update,
    // FixedUpdate or LateUpdate cost anything in those passes.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { emptyHooks_ |= kUpdateHook; }
    virtual void FixedUpdate() { emptyHooks_ |= kFixedUpdateHook; }
    virtual void LateUpdate() { emptyHooks_ |= kLateUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// The game window lost (false) or regained (true) the player's focus; at the start of a frame.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    /// The game went to the background (true: minimised, another app in front) or came back (false).
    virtual void OnApplicationPause(bool /*inBackground*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;

    // Called by the object when it becomes active / inactive in the hierarchy.
    void HandleActivated();
    void HandleDeactivated();
    void RunStart();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool markedForDestroy_ = false;
    bool registered_ = false;
    size_t registryIndex_ = 0;  // slot in the engine's list of components while registered
    // The engine's lists of FixedUpdate, Update and LateUpdate: slot in each, or kNoSlot.
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    static constexpr int kHookLists = 3;
    static constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    size_t hookSlots_[kHookLists] = {kNoSlot, kNoSlot, kNoSlot};
    uint8_t emptyHooks_ = 0;  // the frame hooks found empty (not overridden)
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/host/AppLifecycle.h"
#include "platform/host/DeviceState.h"
#include "platform/scene/EngineSystem.h"
#include "platform/host/InputState.h"
#include "platform/base/RandomSource.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/scene/Component.h"

struct EngineConfig {
    /// Seed of the shared random generator; 0 takes one from the clock.
    uint64_t randomSeed = 0;
    /// Most physics steps one frame may run; the rest of the backlog is dropped.
    int maxPhysicsStepsPerFrame = 8;
    /// False when no frame of this run is ever drawn (a headless run): work done only to
    /// draw faster (merging a model's parts) is skipped.
    bool drawsFrames = true;
};

/// The running game: scene, clocks, input, routines, device state and the frame
/// loop. There is one engine at a time; game code reaches it through the static
/// facades (`Time`, `Input`, `Random`, `Device`, `Physics`, `Resources`, ...) or
/// `Engine::Get()`.
///
/// The engine owns all the state of a run. Besides what it holds itself, each
/// subsystem (physics world, resource cache, stored settings, screen, audio, tweens,
/// a class's run-wide record) keeps its state in a part the engine owns (`Part<T>`),
/// made on first use and destroyed with the engine, so a new engine is a clean world.
///
/// One frame (`Tick`), in this order:
///   1. input is sampled, then focus and background changes are told
///      (OnApplicationFocus, OnApplicationPause);
///   2. physics: for every whole step in the accumulated game time, FixedUpdate of
///      all components, one physics step, its contact callbacks, then routines
///      waiting for a physics step (nothing steps while the time scale is 0).
///      Inside a step `Time::deltaTime()` is the step's length and `Input` shows
///      the step's own view of the pointer (see `InputState`);
///   3. Start of new components, Update, then routines waiting on frames or seconds;
///   4. tweens and animators advance;
///   5. LateUpdate;
///   6. rendering;
///   7. objects marked for destruction are removed.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; asserts that one exists.
    static Engine& Get();
    /// The running engine, or nullptr.
    static Engine* Current();

    /// Runs one frame that lasted `realSeconds` of real time.
    void Tick(double realSeconds);

    Scene& scene() { return scene_; }
    Clock& clock() { return clock_; }
    InputState& input() { return input_; }
    RandomSource& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    DeviceState& device() { return device_; }
    /// Focus and background events; the host (or a test) queues them here.
    AppLifecycle& app() { return app_; }
    const EngineConfig& config() const { return config_; }

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);

    /// This engine's part of type T, made on first use: from the engine (`T(Engine&)`)
    /// when T takes one, else `T()`. A part that is an `EngineSystem` joins the frame
    /// loop as it is made. Parts are destroyed when the engine shuts down, newest
    /// first, after every object of the scene is gone.
    template <class T>
    T& Part();
    /// This engine's part of type T if one was made, else nullptr.
    template <class T>
    T* FindPart() const;
    /// The running engine's part of type T, made on first use; nullptr when no engine runs.
    template <class T>
    static T* CurrentPart() {
        Engine* engine = Current();
        return engine ? &engine->Part<T>() : nullptr;
    }
    /// The running engine's part of type T if one was made; nullptr otherwise.
    template <class T>
    static T* ExistingPart() {
        Engine* engine = Current();
        return engine ? engine->FindPart<T>() : nullptr;
    }

    /// Physics steps run during the last frame.
    int lastFramePhysicsSteps() const { return lastFrameSteps_; }
    size_t updatableCount() const { return components_.size(); }

    // Component bookkeeping (used by Component and Scene).
    void RegisterComponent(Component& component);
    void ForgetComponent(Component& component);
    void QueueStart(Component& component);

private:
    struct PartHolder {
        virtual ~PartHolder() = default;
        size_t slot = 0;
    };
    template <class T>
    struct PartOf final : PartHolder {
        template <class... Args>
        explicit PartOf(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };
    /// A small number per part type, the same for every engine.
    static size_t NewPartSlot();
    template <class T>
    static size_t PartSlot() {
        static const size_t slot = NewPartSlot();
        return slot;
    }
    void DestroyParts();

    void DeliverAppChanges(const std::vector<AppLifecycle::Change>& changes);
    void RunPhysicsSteps();
    void RunStarts();
    template <class Hook>
    void ForEachLiveComponent(int list, Hook hook);
    void CompactComponents();

    EngineConfig config_;
    Clock clock_;
    InputState input_;
    RandomSource random_;
    DeviceState device_;
    AppLifecycle app_;
    RoutineScheduler routines_;
    std::vector<EngineSystem*> systems_;
    std::vector<Component*> components_;
    /// Those whose FixedUpdate, Update and LateUpdate are not known to be empty, in the order they woke.
    std::vector<Component*> hookLists_[Component::kHookLists];
    std::vector<Ref<Component>> pendingStarts_;
    double physicsBacklog_ = 0.0;
    int lastFrameSteps_ = 0;
    bool componentsNeedCompaction_ = false;
    /// The parts by slot, and the same parts in the order they were made.
    std::vector<void*> partsBySlot_;
    std::vector<std::unique_ptr<PartHolder>> parts_;
    Scene scene_;  // last: destroyed first, while the rest of the engine still stands
};

template <class T>
T* Engine::FindPart() const {
    const size_t slot = PartSlot<T>();
    return slot < partsBySlot_.size() ? static_cast<T*>(partsBySlot_[slot]) : nullptr;
}

template <class T>
T& Engine::Part() {
    if (T* found = FindPart<T>()) return *found;
    std::unique_ptr<PartOf<T>> holder;
    if constexpr (std::is_constructible_v<T, Engine&>) {
        holder = std::make_unique<PartOf<T>>(*this);
    } else {
        holder = std::make_unique<PartOf<T>>();
    }
    T& part = holder->value;
    const size_t slot = PartSlot<T>();
    holder->slot = slot;
    if (partsBySlot_.size() <= slot) partsBySlot_.resize(slot + 1, nullptr);
    partsBySlot_[slot] = &part;
    parts_.push_back(std::move(holder));
    if constexpr (std::is_base_of_v<EngineSystem, T>) AddSystem(part);
    return part;
}

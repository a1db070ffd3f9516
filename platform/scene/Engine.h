#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/AppLifecycle.h"
#include "platform/host/Device.h"
#include "platform/scene/EngineSystem.h"
#include "platform/host/Input.h"
#include "platform/base/Random.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/scene/Component.h"

struct EngineConfig {
    /// Seed of the shared random generator; 0 takes one from the clock.
    uint64_t randomSeed = 0;
    /// Most physics steps one frame may run; the rest of the backlog is dropped.
    int maxPhysicsStepsPerFrame = 8;
};

/// The running game: scene, clocks, input, routines, device state and the frame
/// loop. There is one engine at a time; game code reaches it through the static
/// facades (`Time`, `Input`, `Random`, `Device`) or `Engine::Get()`.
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
    /// Grows with every engine created: class-wide game state resets per run.
    static uint64_t Generation();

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

    /// Physics steps run during the last frame.
    int lastFramePhysicsSteps() const { return lastFrameSteps_; }
    size_t updatableCount() const { return components_.size(); }

    // Component bookkeeping (used by Component and Scene).
    void RegisterComponent(Component& component);
    void ForgetComponent(Component& component);
    void QueueStart(Component& component);

private:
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
    Scene scene_;  // last: destroyed first, while the rest of the engine still stands
};

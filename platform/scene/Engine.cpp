#include "platform/scene/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>

#include "platform/base/Log.h"

namespace {
/// The one running engine: the single process-wide pointer through which the
/// static facades reach the state of the run.
Engine* g_current = nullptr;

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config), random_(config.randomSeed ? config.randomSeed : ClockSeed()), routines_(clock_) {
    assert(!g_current && "only one engine may run at a time");
    g_current = this;
}

Engine::~Engine() {
    // Shutdown: every object is destroyed (OnDisable, OnDestroy) while the engine still stands.
    scene_.DestroyAll();
    routines_.StopEverything();
    DestroyParts();
    g_current = nullptr;
}

size_t Engine::NewPartSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::DestroyParts() {
    // Newest first: a part may lean on one made before it. One that a destructor
    // brings back to life is destroyed in turn.
    systems_.clear();
    while (!parts_.empty()) {
        std::unique_ptr<PartHolder> last = std::move(parts_.back());
        parts_.pop_back();
        partsBySlot_[last->slot] = nullptr;  // not found while it is being destroyed
        last.reset();
    }
    partsBySlot_.clear();
}

Engine& Engine::Get() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::Current() { return g_current; }

void Engine::AddSystem(EngineSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void Engine::RegisterComponent(Component& component) {
    if (component.registered_) return;
    component.registered_ = true;
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    for (int list = 0; list < Component::kHookLists; ++list) {
        if (component.emptyHooks_ & (1 << list)) continue;
        component.hookSlots_[list] = hookLists_[list].size();
        hookLists_[list].push_back(&component);
    }
}

void Engine::ForgetComponent(Component& component) {
    routines_.StopAllOf(component);
    if (!component.registered_) return;
    component.registered_ = false;
    // The slot is emptied now and closed up at the end of the frame, so a pass in progress is not disturbed.
    components_[component.registryIndex_] = nullptr;
    for (int list = 0; list < Component::kHookLists; ++list) {
        size_t& slot = component.hookSlots_[list];
        if (slot != Component::kNoSlot) hookLists_[list][slot] = nullptr;
        slot = Component::kNoSlot;
    }
    componentsNeedCompaction_ = true;
}

void Engine::QueueStart(Component& component) { pendingStarts_.emplace_back(&component); }

template <class Hook>
void Engine::ForEachLiveComponent(int list, Hook hook) {
    // Components added during the pass are not called until the next pass.
    std::vector<Component*>& components = hookLists_[list];
    const size_t count = components.size();
    const auto empty = static_cast<uint8_t>(1 << list);
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        hook(*c);
        // The default hook ran: it is empty, and the component leaves this list.
        if (components[i] == c && (c->emptyHooks_ & empty)) {
            components[i] = nullptr;
            c->hookSlots_[list] = Component::kNoSlot;
            componentsNeedCompaction_ = true;
        }
    }
}

void Engine::CompactComponents() {
    if (!componentsNeedCompaction_) return;
    size_t kept = 0;
    for (Component* c : components_) {
        if (!c) continue;
        c->registryIndex_ = kept;
        components_[kept++] = c;
    }
    components_.resize(kept);
    for (int list = 0; list < Component::kHookLists; ++list) {
        std::vector<Component*>& components = hookLists_[list];
        size_t live = 0;
        for (Component* c : components) {
            if (!c) continue;
            c->hookSlots_[list] = live;
            components[live++] = c;
        }
        components.resize(live);
    }
    componentsNeedCompaction_ = false;
}

void Engine::RunStarts() {
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            if (Component* c = ref.Get()) c->RunStart();
        }
    }
}

void Engine::DeliverAppChanges(const std::vector<AppLifecycle::Change>& changes) {
    for (const AppLifecycle::Change& change : changes) {
        // Components woken by a hook hear the next change, not this one.
        const size_t count = components_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            if (!c || !c->isActiveAndEnabled()) continue;
            if (change.kind == AppLifecycle::Kind::Focus) {
                c->OnApplicationFocus(change.value);
            } else {
                c->OnApplicationPause(change.value);
            }
        }
    }
}

void Engine::RunPhysicsSteps() {
    lastFrameSteps_ = 0;
    if (clock_.timeScale <= 0.0f) {
        // Frozen game: taps belong to the screens, not to a later step.
        input_.DropStepEdges();
        return;
    }
    physicsBacklog_ += clock_.deltaTime;
    const int cap = std::max(1, config_.maxPhysicsStepsPerFrame);
    while (true) {
        const double step = clock_.fixedDeltaTime;
        // A hair of slack so that 0.2 x 0.02 still makes one 0.004 step.
        if (physicsBacklog_ + step * 1e-6 < step) break;
        if (lastFrameSteps_ >= cap) {
            physicsBacklog_ = std::min(physicsBacklog_, step);  // no death spiral
            break;
        }
        physicsBacklog_ = std::max(0.0, physicsBacklog_ - step);
        clock_.inPhysicsStep = true;
        clock_.stepDeltaTime = static_cast<float>(step);
        input_.BeginPhysicsStep();
        ForEachLiveComponent(0, [](Component& c) { c.FixedUpdate(); });
        clock_.simulatingStep = true;
        // By index: a system may join while these run (the first effect or tween made in
        // a contact callback brings its system), which would move the list under an iterator.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(static_cast<float>(step));
        clock_.fixedTime += step;
        ++clock_.physicsStepCount;
        clock_.simulatingStep = false;
        ++lastFrameSteps_;
        routines_.ResumeAfterPhysicsStep();
        clock_.inPhysicsStep = false;
    }
}

void Engine::Tick(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = static_cast<float>(realSeconds);
    clock_.deltaTime = static_cast<float>(realSeconds * clock_.timeScale);
    clock_.realtimeSinceStartup += realSeconds;
    clock_.time += realSeconds * clock_.timeScale;

    const std::vector<AppLifecycle::Change> appChanges = app_.TakeChanges();
    for (const AppLifecycle::Change& c : appChanges) {
        // A finger down when the game lost the player is let go.
        const bool lost = c.kind == AppLifecycle::Kind::Focus ? !c.value : c.value;
        if (lost) input_.QueuePointerUp(input_.frame().pointerPosition);
    }
    input_.BeginFrame();                                              // 1
    DeliverAppChanges(appChanges);
    RunPhysicsSteps();                                                // 2
    RunStarts();                                                      // 3
    ForEachLiveComponent(1, [](Component& c) { c.Update(); });
    routines_.ResumeFrameWaits();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(clock_.deltaTime, clock_.unscaledDeltaTime);  // 4
    ForEachLiveComponent(2, [](Component& c) { c.LateUpdate(); });      // 5
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();          // 6
    scene_.FlushDestroyed();                                          // 7
    CompactComponents();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterDestroyFlush();
}

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene/Routine.h"

class Clock;

/// Runs routines for the frame loop: the ones waiting for a physics step after
/// each step, the ones waiting on frames or seconds once per frame, in the order
/// they were started. Nested routines are resumed by this loop, not from inside
/// each other, so deep chains never grow the machine stack. A chain ends with the
/// component that started it and with every component a routine on its stack
/// belongs to.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(Component& owner);
    /// Ends every routine (engine shutdown).
    void StopEverything();

    void ResumeAfterPhysicsStep();
    void ResumeFrameWaits();

    size_t runningCount() const { return live_.size(); }

private:
    void Run(const std::shared_ptr<RoutineState>& state);
    void Place(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    // Ties the chain to the component `frame` belongs to; false when that one is gone.
    bool Tie(const std::shared_ptr<RoutineState>& state, Routine::Handle frame);
    void Untie(RoutineState& state, Routine::Handle frame);
    void ForgetOwner(Component* key, const RoutineState& state, bool everyEntry);
    bool IsReady(const RoutineState& state) const;

    const Clock& clock_;
    uint64_t nextId_ = 1;
    std::vector<std::shared_ptr<RoutineState>> frameList_;
    std::vector<std::shared_ptr<RoutineState>> physicsList_;
    std::unordered_map<RoutineState*, std::shared_ptr<RoutineState>> live_;
    std::unordered_multimap<Component*, std::weak_ptr<RoutineState>> byOwner_;
};

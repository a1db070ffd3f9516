/*
 * Drives started routines from one wait to the next. Start registers a state and runs it at once;
 * Run resumes the innermost frame until the chain waits, ends or is stopped, and then either Place
 * files it in the physics or frame list or Finish tears it down. The two Resume methods go through
 * those lists and call Run again for the waits that are over. live_ owns the states, while
 * byOwner_ finds them by component so that a dying component can end its chains.
 */
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/scene/Time.h"

namespace {
// Seconds waits compare accumulated doubles; forgive rounding below a microsecond.
constexpr double kTimeSlack = 1e-7;
}  // namespace

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    // A disabled component may still start routines as long as its object is active and it is not
    // marked for destruction.
    if (!owner.isActiveAndEnabled() && !(owner.gameObject().activeInHierarchy() && !owner.isMarkedForDestroy())) {
        Log::Warning("a routine cannot start on '" + owner.gameObject().name + "': the object is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->id = nextId_++;
    state->owner = &owner;
    state->ownerKey = &owner;
    Routine::Handle h = routine.Release();
    h.promise().state = state.get();
    state->stack.push_back(h);
    live_.emplace(state.get(), state);
    byOwner_.emplace(&owner, state);
    // Comes after the registration above, so that on failure Finish can undo all of it the same
    // way as for a running routine.
    if (!Tie(state, h)) {
        Log::Warning("a routine of a destroyed component cannot start on '" + owner.gameObject().name + "'");
        Finish(*state);
        return {};
    }
    // Runs up to the first wait before returning. A routine that never waits is already finished
    // when the caller gets its handle.
    Run(state);
    return RoutineHandle(state);
}

// The caller's shared_ptr keeps the state alive through Finish, which drops the owning entry in
// live_. When A awaits B, the stack goes from [A] to [A, B]; once B is done it is [A] again and
// the loop resumes A.
void RoutineScheduler::Run(const std::shared_ptr<RoutineState>& keep) {
    RoutineState& s = *keep;
    // A body can reach the scheduler again while it executes; its own chain must not be resumed a
    // second time from there.
    if (s.running || s.finished) return;
    s.running = true;
    while (!s.stack.empty() && !s.stopRequested) {
        Routine::Handle top = s.stack.back();
        s.wait = RoutineWait::None;
        s.pushedChild = false;
        top.resume();
        // A stop asked for by the body itself only sets the flag, since a frame cannot be
        // destroyed while it executes. Finish does it after the loop.
        if (s.stopRequested) break;
        if (s.pushedChild) {
            // A nested routine was pushed: run it now, unless its component is gone.
            if (!Tie(keep, s.stack.back())) {
                s.stopRequested = true;
                break;
            }
            continue;
        }
        if (top.done()) {
            s.stack.pop_back();
            // Untie reads the promise, which lives inside the frame, so it must come before
            // destroy.
            Untie(s, top);
            top.destroy();
            continue;  // the parent carries on from its await
        }
        break;  // waiting for something
    }
    s.running = false;
    if (s.stopRequested || s.stack.empty()) {
        Finish(s);
        return;
    }
    Place(keep);
}

// The in-list flags prevent double entries: a routine resumed by ResumeFrameWaits is still in the
// frame list when it waits again.
void RoutineScheduler::Place(const std::shared_ptr<RoutineState>& state) {
    if (state->wait == RoutineWait::PhysicsStep) {
        if (!state->inPhysicsList) {
            state->inPhysicsList = true;
            physicsList_.push_back(state);
        }
        return;
    }
    if (!state->inFrameList) {
        state->inFrameList = true;
        // Keep the frame list in start order.
        auto pos = std::upper_bound(frameList_.begin(), frameList_.end(), state->id,
                                    [](uint64_t id, const std::shared_ptr<RoutineState>& s) { return id < s->id; });
        frameList_.insert(pos, state);
    }
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.finished) return;
    // Set before the frames are destroyed, because destructors of their locals may call Stop and
    // come back here.
    s.finished = true;
    s.stopRequested = true;
    // Innermost first: a parent frame may own things its child still refers to.
    while (!s.stack.empty()) {
        Routine::Handle h = s.stack.back();
        s.stack.pop_back();
        h.destroy();
    }
    s.condition = nullptr;
    ForgetOwner(s.ownerKey, s, true);
    for (Component* key : s.ties) ForgetOwner(key, s, true);
    s.ties.clear();
    live_.erase(&s);  // may free `s` if no list holds it any more
}

bool RoutineScheduler::Tie(const std::shared_ptr<RoutineState>& state, Routine::Handle frame) {
    const Routine::promise_type& p = frame.promise();
    if (!p.tied) return true;
    // Marked components have had their routines stopped already and are freed at the end of the frame.
    Component* component = p.tiedLife.Get();
    if (!component || component->isMarkedForDestroy()) return false;
    if (component == state->ownerKey) return true;
    // One entry for each nested routine, even for the same component twice, so that the end of one
    // leaves the other's tie in place.
    state->ties.push_back(component);
    byOwner_.emplace(component, state);
    return true;
}

void RoutineScheduler::Untie(RoutineState& s, Routine::Handle frame) {
    const Routine::promise_type& p = frame.promise();
    if (!p.tied || p.tiedTo == s.ownerKey) return;
    auto tie = std::find(s.ties.begin(), s.ties.end(), p.tiedTo);
    if (tie == s.ties.end()) return;
    s.ties.erase(tie);
    ForgetOwner(p.tiedTo, s, false);
}

// Also clears expired entries it passes. With everyEntry false it stops after the first entry of
// this state, which undoes exactly one Tie.
void RoutineScheduler::ForgetOwner(Component* key, const RoutineState& s, bool everyEntry) {
    auto range = byOwner_.equal_range(key);
    for (auto it = range.first; it != range.second;) {
        auto locked = it->second.lock();
        if (!locked || locked.get() == &s) {
            const bool mine = locked.get() == &s;
            it = byOwner_.erase(it);
            if (mine && !everyEntry) return;
        } else {
            ++it;
        }
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto state = handle.state().lock();
    if (!state || state->finished) return;
    state->stopRequested = true;
    if (!state->running) Finish(*state);
}

void RoutineScheduler::StopAllOf(Component& owner) {
    // Collected first because Finish erases from byOwner_ and would invalidate the range. A state
    // listed twice is harmless, as the second Finish returns at once.
    std::vector<std::shared_ptr<RoutineState>> doomed;
    auto range = byOwner_.equal_range(&owner);
    for (auto it = range.first; it != range.second; ++it) {
        if (auto s = it->second.lock()) doomed.push_back(std::move(s));
    }
    for (auto& s : doomed) {
        s->stopRequested = true;
        if (!s->running) Finish(*s);
    }
}

void RoutineScheduler::StopEverything() {
    std::vector<std::shared_ptr<RoutineState>> all;
    all.reserve(live_.size());
    for (auto& entry : live_) all.push_back(entry.second);
    for (auto& s : all) {
        s->stopRequested = true;
        if (!s->running) Finish(*s);
    }
    frameList_.clear();
    physicsList_.clear();
}

bool RoutineScheduler::IsReady(const RoutineState& s) const {
    if (clock_.frameCount <= s.waitFrame) return false;  // never on the frame the wait began
    switch (s.wait) {
        case RoutineWait::Frame: return true;
        // The slack lets a clock at 10.49999995 satisfy a wakeAt of 10.5 instead of costing one
        // more frame.
        case RoutineWait::GameSeconds: return clock_.time + kTimeSlack >= s.wakeAt;
        case RoutineWait::RealSeconds: return clock_.realtimeSinceStartup + kTimeSlack >= s.wakeAt;
        case RoutineWait::Condition: return !s.condition || s.condition();
        case RoutineWait::Other: {
            auto other = s.awaited.lock();
            return !other || other->finished;
        }
        case RoutineWait::None:
        case RoutineWait::PhysicsStep: return false;
    }
    return false;
}

void RoutineScheduler::ResumeAfterPhysicsStep() {
    // Taken out as a whole so that routines asking for another step go into a fresh list. The
    // flags are cleared before any routine runs, or Place would skip those.
    auto list = std::move(physicsList_);
    physicsList_.clear();
    for (auto& s : list) s->inPhysicsList = false;
    for (auto& s : list) {
        if (s->finished) continue;
        if (s->wait != RoutineWait::PhysicsStep) continue;
        // A wait begun outside the simulation at count 7 resumes at 8; one begun in a contact
        // callback has waitStep 8 and resumes at 9.
        if (clock_.physicsStepCount <= s->waitStep) {
            Place(s);
            continue;
        }
        Run(s);
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    // Routines started during this pass are appended; their waits are not ready yet.
    for (size_t i = 0; i < frameList_.size(); ++i) {
        // Copied, and looped over by index, because Run can insert into the list and move its
        // elements.
        std::shared_ptr<RoutineState> s = frameList_[i];
        if (s->finished || s->wait == RoutineWait::PhysicsStep || s->wait == RoutineWait::None) continue;
        if (IsReady(*s)) Run(s);
    }
    // Entries are dropped only after the pass, so positions do not shift under the loop above.
    auto keepEnd = std::remove_if(frameList_.begin(), frameList_.end(), [](const std::shared_ptr<RoutineState>& s) {
        const bool drop = s->finished || s->wait == RoutineWait::PhysicsStep;
        if (drop) s->inFrameList = false;
        return drop;
    });
    frameList_.erase(keepEnd, frameList_.end());
}

/*
 * Suspends coroutines by recording what they wait for in the RoutineState their promise points to;
 * nothing here resumes one. The frame and time awaiters go through SetWait, which stamps the frame
 * and step at which the wait began, so the scheduler can later judge whether it is over. Awaiting
 * a Routine instead pushes its frame onto the same state's stack.
 */
#include "platform/scene/Routine.h"

#include <exception>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/base/Log.h"

namespace {

RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }

void SetWait(Routine::Handle h, RoutineWait wait) {
    RoutineState& s = StateOf(h);
    const Clock& clock = Engine::Get().clock();
    s.wait = wait;
    s.waitFrame = clock.frameCount;
    // Asked for while a step is being simulated (a contact callback): that step is
    // as good as over, so the wait is for the one after it.
    s.waitStep = clock.physicsStepCount + (clock.simulatingStep ? 1 : 0);
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
    // The state is shared by the whole chain, so an exception in a nested routine also ends the
    // routines waiting on it.
    if (state) state->stopRequested = true;
}

void Routine::promise_type::TieTo(Component* owner) {
    tied = true;
    tiedTo = owner;
    tiedLife = owner;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle parent) {
    RoutineState& s = StateOf(parent);
    Handle child = Release();
    child.promise().state = &s;
    // The stack now owns the frame. The child is not resumed here: the scheduler's loop sees
    // pushedChild and does that.
    s.stack.push_back(child);
    s.pushedChild = true;
    s.wait = RoutineWait::None;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopRequested;
}

void RoutineHandle::await_suspend(Routine::Handle waiting) const {
    SetWait(waiting, RoutineWait::Other);
    // Held weakly, so waiting does not keep the other routine's state alive.
    StateOf(waiting).awaited = state_;
}

void NextPhysicsStep::await_suspend(Routine::Handle h) const { SetWait(h, RoutineWait::PhysicsStep); }

void NextFrame::await_suspend(Routine::Handle h) const { SetWait(h, RoutineWait::Frame); }

void WaitSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::GameSeconds);
    // At time 10.0 with 0.5 seconds this gives 10.5. Zero still waits for a later frame, because
    // the scheduler also checks waitFrame.
    StateOf(h).wakeAt = Engine::Get().clock().time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::RealSeconds);
    StateOf(h).wakeAt = Engine::Get().clock().realtimeSinceStartup + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Condition);
    StateOf(h).condition = condition;
}

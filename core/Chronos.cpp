/*
 * Runs callbacks after a delay as routines on one host component. Both waiting calls go through
 * CheckInit, which creates a host if none is alive, then start a routine that waits, sets the init
 * flag and calls the action. The host reference and the flag live in State(), which starts over
 * when the engine generation changes.
 */
#include "core/Chronos.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "services/DevLog.h"

namespace {

struct ChronosState {
    Ref<Chronos> instance;
    bool chronosInit = false;
    uint64_t generation = 0;
};

ChronosState& State() {
    static ChronosState state;
    // Without this reset, the flag set under an earlier engine would still read true under the
    // next one.
    if (state.generation != Engine::Generation()) state = ChronosState{{}, false, Engine::Generation()};
    return state;
}

}  // namespace

Chronos* Chronos::instance() { return State().instance.Get(); }
bool Chronos::chronosInit() { return State().chronosInit; }

void Chronos::Awake() {
    ChronosState& s = State();
    // A second host destroys its whole object, and the first stays registered.
    if (s.instance && s.instance.Get() != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    s.instance = this;
}

void Chronos::CheckInit() {
    ChronosState& s = State();
    if (s.instance) return;
    DevLog::Log("Chronos usage detected!!");
    DevLog::Log("Chronos Init...");
    GameObject& host = GameObject::Create("[UTILITY]Chronos");
    host.hideInHierarchy = true;
    s.instance = &host.AddComponent<Chronos>();
}

void Chronos::IsInitDone() {
    ChronosState& s = State();
    if (s.chronosInit) return;
    DevLog::Log("Chronos Init Done!");
    s.chronosInit = true;
}

void Chronos::WaitOnSecond(Action act, float delay) {
    CheckInit();
    Chronos* host = instance();
    host->StartRoutine(host->RunAfterGameSeconds(std::move(act), delay));
}

void Chronos::WaitOnRealtimeSecond(Action act, float delay) {
    CheckInit();
    Chronos* host = instance();
    host->StartRoutine(host->RunAfterRealSeconds(std::move(act), delay));
}

Routine Chronos::RunAfterGameSeconds(Action act, float delay) {
    co_await WaitSeconds{delay};
    // Set before the action runs, so the action already sees chronosInit() as true. An empty
    // action still sets it.
    IsInitDone();
    if (act) act();
}

Routine Chronos::RunAfterRealSeconds(Action act, float delay) {
    co_await WaitRealSeconds{delay};
    IsInitDone();
    if (act) act();
}

#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

/// Deferred calls: runs an action once after some seconds of game time or of real
/// time. All calls run as routines on one hidden host object, "[UTILITY]Chronos",
/// made on first use; if it is destroyed its pending calls are dropped and the
/// next call makes a new host.
class Chronos : public Component {
public:
    using Action = std::function<void()>;

    /// Runs `act` once after `delay` seconds of game time (frozen while the time scale is 0).
    static void WaitOnSecond(Action act, float delay);
    /// Runs `act` once after `delay` seconds of real time, whatever the time scale.
    static void WaitOnRealtimeSecond(Action act, float delay);

    /// The host component, or nullptr before first use.
    static Chronos* instance();
    /// True once the first deferred call has finished its wait.
    static bool chronosInit();

    void Awake() override;

private:
    static void CheckInit();
    static void IsInitDone();
    Routine RunAfterGameSeconds(Action act, float delay);
    Routine RunAfterRealSeconds(Action act, float delay);
};

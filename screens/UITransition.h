#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TransformRef.h"

class RectTransform;

/// The curtain: two panels slide in from the top and the bottom edge, meet in the
/// middle while the level is reloaded and the next screen is switched on, then
/// slide out again.
class UITransition : public Component {
public:
    /// The upper panel; anchored y 480 is closed, 1100 open.
    TransformRef<RectTransform> top;
    /// The lower panel; anchored y -480 is closed, -1100 open.
    TransformRef<RectTransform> bot;

    static constexpr float kClosedY = 480.0f;
    static constexpr float kOpenY = 1100.0f;

    /// Starts the curtain routine, unless a curtain is already running: a second
    /// request (a double tap on home) would load a second level over the first.
    void Begin(float delay, bool retry);
    /// The curtain routine: close, load the level, switch to the menu (or the race
    /// again with `retry`), open, hide.
    Routine StartTransitionSteps(float delay, bool retry);
    /// A curtain routine is running.
    bool isRunning() const { return running_.IsRunning(); }

private:
    RoutineHandle running_;
};

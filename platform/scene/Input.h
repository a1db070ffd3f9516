#pragma once

#include "platform/base/Math.h"

/// Game-facing reads of the running engine's input: the frame's view, or inside a
/// physics step (FixedUpdate, contacts, step routines) that step's view.
class Input {
public:
    static bool PointerPressed();
    static bool PointerHeld();
    static bool PointerReleased();
    static Vec2 PointerPosition();
    static float HorizontalAxis();
    /// A key that stands for a held finger is down (Up, W or Space on a desktop).
    static bool HoldKey();
    static bool BackPressed();
};

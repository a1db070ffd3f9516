#pragma once

#include "platform/ui/UIRect.h"

/// The window the UI is laid out in: its size in pixels and the safe area (the
/// part not covered by a phone's notch or rounded corners), both with the origin
/// at the bottom-left like the pointer. The host sets them when the window opens
/// or changes; until then a 540 x 960 window with no insets is assumed.
class UIScreen {
public:
    static Vec2 windowSize();
    static UIRect safeArea();
    /// Sets the window size; the safe area becomes the whole window.
    static void SetWindowSize(Vec2 pixels);
    /// Sets both; a safe area outside the window, empty or not a number is clipped
    /// to the window (or replaced by it) with a warning.
    static void Set(Vec2 windowPixels, UIRect safeAreaPixels);
};

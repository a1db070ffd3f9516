#pragma once

/// The screen the game draws on. `width` and `height` are the render resolution in
/// pixels: the window's size unless a lower resolution was requested, in which case
/// the frame is drawn at that size and scaled up to fill the window.
class Screen {
public:
    static int width();
    static int height();
    /// The window's drawable size in pixels.
    static int windowWidth();
    static int windowHeight();
    /// Asks for a render resolution; sizes are clamped to 1..the window's size.
    /// Asking for the window size (or more) draws at full resolution again.
    static void SetResolution(int width, int height, bool fullScreen = true);
    /// True while a lower resolution than the window's is in force.
    static bool isScaled();

    /// The host reports the window's size (at start and after every resize).
    static void SetWindowSize(int width, int height);
};

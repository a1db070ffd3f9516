#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/host/LaunchOptions.h"
#include "platform/host/SdlInput.h"

class Engine;
class GLRenderer;

/// Runs an engine in a browser page: an SDL2 window on the page's canvas with a
/// WebGL 2 (OpenGL ES 3.0) context, sized to the screen in device pixels; touch and the
/// mouse fed to the engine's input; frames driven by the browser's animation frames
/// (no loop of our own: `Run` starts them and returns). A page that is hidden or closed
/// is the phone's background: the game hears it and the stored settings are flushed
/// at once; every flush is copied to the page's lasting storage (IndexedDB).
/// Headless (no canvas, no GL, no sound) runs fixed 1/60 s frames as fast as the
/// browser lets them.
class WebHost {
public:
    WebHost(Engine& engine, LaunchOptions options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    bool Open();
    /// Starts the frames and returns at once. `ended` is called with the exit code when
    /// the game quits or the frame limit is reached (after the last frame).
    void Run(std::function<void(int)> ended);

    bool headless() const { return options_.headless; }
    int width() const { return width_; }
    int height() const { return height_; }
    GLRenderer* renderer() const { return renderer_.get(); }
    void Present() {}
    /// Screenshots need a file system to write to: not on the web (logged).
    void RequestScreenshot(std::string path);

    /// The page went out of sight (hidden tab, another app, closing): the game goes to
    /// the background and the stored settings are flushed. Called by the page's events.
    void PageHidden(bool hidden);
    /// The page is closing: flushed now, the page has no later moment.
    void PageClosing();

private:
    static void FrameThunk(void* self);
    void Frame();
    void PumpEvents();
    void FitCanvas();
    void FlushStore();

    Engine& engine_;
    LaunchOptions options_;
    struct Window;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GLRenderer> renderer_;
    std::function<void(int)> ended_;
    int width_ = 0;
    int height_ = 0;
    int frame_ = 0;
    double lastFrameMs_ = 0.0;
    bool running_ = false;
    bool hidden_ = false;
    bool gameEnded_ = false;
    /// The finger that drives the pointer; other fingers are ignored until it lifts.
    SdlInput touch_;
    /// Browsers follow a touch with mouse events of their own: they are ignored for a moment.
    double lastTouchMs_ = -1e9;
};

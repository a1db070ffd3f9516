#pragma once

#include <memory>
#include <string>

#include "platform/host/LaunchOptions.h"
#include "platform/base/Math.h"
#include "platform/host/SdlInput.h"

class Engine;
class GLRenderer;

/// Runs an engine on the desktop: an SDL2 window with a GL 3.3 core (or GLES 3.0)
/// context, mouse, touch and keys fed to the engine's input, frames paced to the
/// target frame rate; or, headless, a fixed 1/60 s virtual frame with no window at
/// all. With `fixedFrames` a window also runs fixed 1/60 s frames, unpaced.
class DesktopHost {
public:
    DesktopHost(Engine& engine, LaunchOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Opens the window and GL context (nothing when headless). False, with a log
    /// line, when the platform cannot give us one.
    bool Open();
    /// Runs frames until the window closes, the game quits or the frame limit is reached.
    /// Returns the process exit code.
    int Run();

    bool headless() const { return options_.headless; }
    /// Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// The renderer (nullptr when headless or before Open).
    GLRenderer* renderer() const { return renderer_.get(); }
    /// Shows the frame drawn so far (swaps the window's buffers; nothing when headless).
    void Present();
    /// Writes a PNG of the next frame drawn to `path` (ignored when headless).
    void RequestScreenshot(std::string path);

private:
    void PumpEvents(bool& running);
    /// Going to the background: the stored settings are flushed at once.
    void FlushStore();
    bool WriteScreenshot(const std::string& path);

    Engine& engine_;
    LaunchOptions options_;
    struct Window;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GLRenderer> renderer_;
    int width_ = 0;
    int height_ = 0;
    std::string requestedScreenshot_;
    /// The finger that drives the pointer; other fingers are ignored until it lifts.
    SdlInput touch_;
};

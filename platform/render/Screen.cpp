/*
 * Keeps the window size and the requested render size with the running engine and answers every
 * query from them. Reads work without an engine, while both setters go through the engine itself.
 * The render size is worked out at each read, so a resize takes effect at once.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace {
/// The running engine's window and render resolution.
struct ScreenState {
    int windowWidth = 540;
    int windowHeight = 960;
    int requestedWidth = 0;  // 0: full resolution
    int requestedHeight = 0;
};
/// The running engine's screen; with no engine running, a window of the default size.
const ScreenState& Read() {
    // Static because a reference to it is returned.
    static const ScreenState fallback;
    const ScreenState* state = Engine::CurrentPart<ScreenState>();
    return state ? *state : fallback;
}
}  // namespace

int Screen::windowWidth() { return Read().windowWidth; }
int Screen::windowHeight() { return Read().windowHeight; }

int Screen::width() {
    const ScreenState& s = Read();
    // Clamped again here because the window may have shrunk since the request: 800 asked for in a
    // window now 600 wide gives 600.
    return s.requestedWidth > 0 ? std::min(s.requestedWidth, s.windowWidth) : s.windowWidth;
}

int Screen::height() {
    const ScreenState& s = Read();
    return s.requestedHeight > 0 ? std::min(s.requestedHeight, s.windowHeight) : s.windowHeight;
}

bool Screen::isScaled() { return width() < windowWidth() || height() < windowHeight(); }

void Screen::SetResolution(int width, int height, bool /*fullScreen*/) {
    ScreenState& s = Engine::Get().Part<ScreenState>();
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: ignored the resolution " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    // Only a request that covers both sides clears the limit, and the render size then follows
    // later resizes. In a 540 x 960 window, 1000 x 480 is stored as 540 x 480.
    if (width >= s.windowWidth && height >= s.windowHeight) {
        s.requestedWidth = s.requestedHeight = 0;
    } else {
        s.requestedWidth = std::min(width, s.windowWidth);
        s.requestedHeight = std::min(height, s.windowHeight);
    }
    Log::Info("Screen: render resolution " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
}

void Screen::SetWindowSize(int width, int height) {
    ScreenState& s = Engine::Get().Part<ScreenState>();
    // At least 1, so that the render size is never 0 either.
    s.windowWidth = std::max(width, 1);
    s.windowHeight = std::max(height, 1);
}

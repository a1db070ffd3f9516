/*
 * Keeps the window size and safe area as a part of the running engine, with fixed defaults for
 * reads made without one. Both setters end in Set, which checks its input before storing it, so
 * the stored safe area lies inside the window and is at least one pixel wide and high.
 */
#include "platform/ui/UIScreen.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace {
/// The running engine's window as the UI sees it.
struct UIScreenState {
    Vec2 window{540.0f, 960.0f};
    UIRect safe{{0.0f, 0.0f}, {540.0f, 960.0f}};
};

/// With no engine running, the default window.
const UIScreenState& Read() {
    static const UIScreenState fallback;
    const UIScreenState* state = Engine::CurrentPart<UIScreenState>();
    return state ? *state : fallback;
}

}  // namespace

Vec2 UIScreen::windowSize() { return Read().window; }
UIRect UIScreen::safeArea() { return Read().safe; }

void UIScreen::SetWindowSize(Vec2 pixels) { Set(pixels, {{0.0f, 0.0f}, pixels}); }

void UIScreen::Set(Vec2 windowPixels, UIRect safeAreaPixels) {
    if (!math::IsFinite(windowPixels) || windowPixels.x < 1.0f || windowPixels.y < 1.0f) {
        Log::Warning("UIScreen: window size is not a positive size; keeping the previous one");
        return;
    }
    UIScreenState& state = Engine::Get().Part<UIScreenState>();
    state.window = windowPixels;
    // An area wholly outside the window comes out with a negative size: x from 600 to 700 in a 540
    // wide window gives 540 - 600 = -60, so the whole window is used instead.
    UIRect clipped{glm::max(safeAreaPixels.min, Vec2(0.0f)), glm::min(safeAreaPixels.max, windowPixels)};
    if (!math::IsFinite(safeAreaPixels.min) || !math::IsFinite(safeAreaPixels.max) || clipped.width() < 1.0f ||
        clipped.height() < 1.0f) {
        Log::Warning("UIScreen: safe area is empty or not a number; using the whole window");
        clipped = {{0.0f, 0.0f}, windowPixels};
    } else if (!(clipped == safeAreaPixels)) {
        Log::Warning("UIScreen: safe area reaches outside the window; clipped to it");
    }
    state.safe = clipped;
}

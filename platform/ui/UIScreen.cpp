#include "platform/ui/UIScreen.h"

#include <cmath>

#include "platform/base/Log.h"

namespace {
Vec2 g_window{540.0f, 960.0f};
UIRect g_safe{{0.0f, 0.0f}, {540.0f, 960.0f}};

}  // namespace

Vec2 UIScreen::windowSize() { return g_window; }
UIRect UIScreen::safeArea() { return g_safe; }

void UIScreen::SetWindowSize(Vec2 pixels) { Set(pixels, {{0.0f, 0.0f}, pixels}); }

void UIScreen::Set(Vec2 windowPixels, UIRect safeAreaPixels) {
    if (!math::IsFinite(windowPixels) || windowPixels.x < 1.0f || windowPixels.y < 1.0f) {
        Log::Warning("UIScreen: window size is not a positive size; keeping the previous one");
        return;
    }
    g_window = windowPixels;
    UIRect clipped{glm::max(safeAreaPixels.min, Vec2(0.0f)), glm::min(safeAreaPixels.max, windowPixels)};
    if (!math::IsFinite(safeAreaPixels.min) || !math::IsFinite(safeAreaPixels.max) || clipped.width() < 1.0f ||
        clipped.height() < 1.0f) {
        Log::Warning("UIScreen: safe area is empty or not a number; using the whole window");
        clipped = {{0.0f, 0.0f}, windowPixels};
    } else if (!(clipped == safeAreaPixels)) {
        Log::Warning("UIScreen: safe area reaches outside the window; clipped to it");
    }
    g_safe = clipped;
}

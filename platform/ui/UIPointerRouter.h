#pragma once

#include "platform/base/Math.h"

class Graphic;
class Selectable;

/// Sends the pointer to the widgets. A press goes to the topmost active graphic
/// that takes presses under the pointer (highest canvas first, then the last drawn);
/// the widget that answers is the nearest button, toggle or slider at or above
/// that graphic. A graphic with no such widget above it (a full-screen blocker,
/// a panel) swallows the press. A widget that is not interactable swallows it too,
/// without answering (a disabled buy button never lets a tap reach the screen
/// behind). A click is a press and a release on the same widget.
class UIPointerRouter {
public:
    struct Hit {
        Graphic* graphic = nullptr;
        Selectable* handler = nullptr;
    };

    /// Routes this frame's pointer once (later calls in the same frame do nothing).
    static void RouteFrame();
    /// What a press at this window point would land on.
    static Hit RaycastAt(Vec2 windowPoint);
    /// The widget holding the current press, or nullptr.
    static Selectable* pressed();
};

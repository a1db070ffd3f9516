/*
 * Delivers each frame's pointer input to the widget under it. A raycast gathers candidate graphics
 * canvas by canvas, searches them from last to first, and climbs from the hit graphic to a
 * selectable. The pressed widget is remembered between frames, so drags and the release reach it
 * wherever the pointer has moved.
 */
#include "platform/ui/UIPointerRouter.h"

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/host/InputState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace {

/// The running engine's pointer routing: the frame last routed and the widget held down.
struct RouterState {
    uint64_t routedFrame = 0;
    Ref<Selectable> pressed;
};

RouterState& State() { return Engine::Get().Part<RouterState>(); }

// Parents are added before their children and siblings in order, so the reversed search in
// RaycastAt meets children first. An early return drops the whole subtree, not just this object.
void CollectTargets(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy() || object.isMarkedForDestroy()) return;
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->enabled() && !group->blocksRaycasts) return;
    }
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->raycastTarget && g->isActiveAndEnabled()) out.push_back(g);
    }
    for (Transform* child : object.transform().children()) CollectTargets(child->gameObject(), out);
}

Selectable* HandlerOf(const Graphic& graphic) {
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject().GetComponents<Selectable>()) {
            if (s->isActiveAndEnabled()) return s;
        }
        // Tested after the object's own selectables, so one on the canvas object can still answer,
        // but nothing above it can.
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

UIPointerRouter::Hit UIPointerRouter::RaycastAt(Vec2 windowPoint) {
    const std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Graphic*> targets;
        CollectTargets((*c)->gameObject(), targets);
        for (auto g = targets.rbegin(); g != targets.rend(); ++g) {
            if (!(*g)->rectTransform().ContainsScreenPoint(windowPoint)) continue;
            Selectable* handler = HandlerOf(**g);
            if (handler && !handler->IsInteractable()) return {*g, nullptr};  // swallowed, unanswered
            // The first graphic hit ends the search even when it has no handler, so a plain image
            // with raycastTarget set covers a button behind it.
            return {*g, handler};
        }
    }
    return {};
}

Selectable* UIPointerRouter::pressed() {
    const RouterState* state = Engine::ExistingPart<RouterState>();
    return state ? state->pressed.Get() : nullptr;
}

void UIPointerRouter::RouteFrame() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    RouterState& state = State();
    const uint64_t frame = engine->clock().frameCount;
    // A second call in the same frame would deliver the same press or release twice.
    if (state.routedFrame == frame) return;
    state.routedFrame = frame;

    const InputFrame& input = engine->input().frame();
    const Vec2 at = input.pointerPosition;
    if (input.pointerPressed) {
        // A widget still held when a new press arrives gets its pointer-up, but no click.
        if (Selectable* previous = state.pressed.Get()) previous->OnPointerUp(at);
        state.pressed = RaycastAt(at).handler;
        if (Selectable* s = state.pressed.Get()) s->OnPointerDown(at);
    } else if (input.pointerHeld) {
        if (Selectable* s = state.pressed.Get()) s->OnDrag(at);
    }
    // Not an else branch: a press and release reported in one frame give down, up and click in
    // turn.
    if (input.pointerReleased) {
        Selectable* s = state.pressed.Get();
        // Emptied before the callbacks, so a handler that asks for the pressed widget finds none.
        state.pressed.Reset();
        if (s) {
            s->OnPointerUp(at);
            // The raycast is repeated at the release point; letting go elsewhere gives the
            // pointer-up without a click.
            if (RaycastAt(at).handler == s && s->IsInteractable()) s->OnPointerClick();
        }
    }
}

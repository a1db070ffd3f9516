#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"

class Graphic;
class RectTransform;

/// Base of the widgets that answer the pointer (button, toggle, slider). A press
/// that lands on one of its graphics (or a child's) comes here. A widget that is
/// not interactable answers no presses, yet still stops them: nothing below it hears them.
class Selectable : public Component {
public:
    /// Answers the pointer. Off: does nothing, and presses on it go no further.
    bool interactable = true;
    /// The face tinted by the widget's state; found on the same object when empty.
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Awake() override;
    void LateUpdate() override;

    /// Interactable, active, enabled, and no canvas group above switches it off.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    RectTransform& rectTransform() const;

    // Called by the canvas's pointer routing (window pixels).
    virtual void OnPointerDown(Vec2 /*position*/) { pressed_ = true; }
    virtual void OnPointerUp(Vec2 /*position*/) { pressed_ = false; }
    virtual void OnPointerClick() {}
    virtual void OnDrag(Vec2 /*position*/) {}

private:
    bool pressed_ = false;
};

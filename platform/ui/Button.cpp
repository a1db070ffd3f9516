/*
 * Passes a pointer click on to onClick while the button is interactable, and registers the
 * button's fields, onClick not being one of them.
 */
#include "platform/ui/Button.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

void Button::OnPointerClick() {
    if (IsInteractable()) onClick.Invoke();
}

GAME_COMPONENT(Button, field("interactable", &Button::interactable),
               field("targetGraphic", &Button::targetGraphic), field("normalColor", &Button::normalColor),
               field("pressedColor", &Button::pressedColor), field("disabledColor", &Button::disabledColor));

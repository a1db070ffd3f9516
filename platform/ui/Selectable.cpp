/*
 * Decides whether a widget may answer the pointer and tints its face to match. Each LateUpdate
 * checks this again, so changes to the public flags or to groups above show without a
 * notification.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

void Selectable::Awake() {
    RectTransform::On(gameObject());
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (group->enabled() && !group->interactable) return false;
        }
    }
    return true;
}

RectTransform& Selectable::rectTransform() const { return RectTransform::On(gameObject()); }

void Selectable::LateUpdate() {
    // Cleared before the tint is chosen, so a widget enabled again under a held pointer returns to
    // its normal colour.
    if (!IsInteractable()) pressed_ = false;
    if (Graphic* face = targetGraphic.Get()) {
        face->stateTint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
    }
}

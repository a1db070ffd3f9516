/*
 * Registers the CanvasGroup fields by name; a canvas applies the alpha while walking its widgets.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(CanvasGroup, field("alpha", &CanvasGroup::alpha), field("interactable", &CanvasGroup::interactable),
               field("blocksRaycasts", &CanvasGroup::blocksRaycasts));

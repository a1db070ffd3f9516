#pragma once

#include "platform/scene/Component.h"

/// Applies to a widget and everything below it: an alpha that multiplies theirs,
/// and switches for taking presses and for being interactable.
class CanvasGroup : public Component {
public:
    /// 0..1, multiplies the alpha of every widget below.
    float alpha = 1.0f;
    /// Off: widgets below are not interactable.
    bool interactable = true;
    /// Off: presses pass through the widgets below.
    bool blocksRaycasts = true;
};

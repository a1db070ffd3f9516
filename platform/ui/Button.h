#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

/// A button: a press and release on it clicks it.
class Button : public Selectable {
public:
    UIEvent<> onClick;

    void OnPointerClick() override;
};

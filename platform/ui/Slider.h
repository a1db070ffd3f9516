#pragma once

#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

class RectTransform;

/// A value between a minimum and a maximum, shown by a fill rectangle growing
/// from the left (and a handle at its end). Dragging it sets the value when it is
/// interactable.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Rounds the value to whole numbers.
    bool wholeNumbers = false;
    /// Stretched from the left edge of its parent to the value's place.
    TransformRef<RectTransform> fillRect;
    /// Placed at the value's place within its parent.
    TransformRef<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    /// Always within [min, max] (as they are now).
    float value() const;
    /// Clamps to [min, max]; a value that is not a number is refused with a warning.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value's place between min (0) and max (1).
    float normalizedValue() const;

    void Start() override;
    void OnPointerDown(Vec2 position) override;
    void OnDrag(Vec2 position) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 position);

    float value_ = 0.0f;
};

#pragma once

#include <cstdint>

#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

class ToggleGroup;

/// An on/off switch. A click flips it; in a group, switching one on switches the
/// others off. `onValueChanged` runs only when the state really changes.
class Toggle : public Selectable {
public:
    /// The group it belongs to (one on at a time), or empty.
    Ref<ToggleGroup> group;
    /// Shown while on (the check mark); optional.
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state and runs `onValueChanged` if it changed. In a group that may
    /// not be left empty, switching the only "on" toggle off is refused.
    void SetIsOn(bool on) { Set(on, true); }
    /// The same without running any handler (neither this one's nor the others' in the group).
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    /// The state a template writes: no handler runs, and it counts as older than any
    /// switch made by code (a group with several toggles written on keeps the first).
    void SetIsOnFromData(bool on);

    void Start() override;
    void OnEnable() override;
    void OnPointerClick() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    /// Grows each time a toggle is switched on: the group keeps the latest when it must choose.
    uint64_t onStamp_ = 0;
};

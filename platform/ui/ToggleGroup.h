#pragma once

#include <vector>

#include "platform/scene/Component.h"

class Toggle;

/// Keeps at most one of its toggles on (exactly one, unless `allowSwitchOff`).
/// Its toggles are the active ones whose `group` names it.
class ToggleGroup : public Component {
public:
    /// May every toggle be off?
    bool allowSwitchOff = false;

    /// Active toggles of this group, in hierarchy order.
    std::vector<Toggle*> Toggles() const;
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const;
    /// Switches every toggle off (runs their handlers), even if switch-off is not allowed.
    void SetAllTogglesOff(bool notify = true);

    /// At start: if none may be off and none is on, the first one goes on; if
    /// several are on (switched on while the group was hidden), the one switched on
    /// last stays on and the others go off, each running its handler.
    void Start() override;

private:
    friend class Toggle;
    void NotifyToggleOn(Toggle& toggle, bool notify);
    void KeepLatestOn();
};

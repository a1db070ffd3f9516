/*
 * Flips an on/off state and settles it with the toggle's group. Set stores the new state first,
 * then consults the group, which may turn the others off through their own Set; only after that
 * are the check mark and listeners updated.
 */
#include "platform/ui/Toggle.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace {
// Incremented before use, so stamps start at 1 and 0 is left for states loaded from data.
uint64_t g_lastOnStamp = 0;
}  // namespace

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    const bool before = isOn_;
    isOn_ = on;
    if (on) onStamp_ = ++g_lastOnStamp;
    ToggleGroup* g = group.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // This toggle already reads as off here, so AnyTogglesOn looks at the rest. If none is on,
        // the state goes back to on, equals the one before, and no event runs.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnFromData(bool on) {
    Set(on, false);
    // Must follow Set, which stamps a toggle it switches on.
    onStamp_ = 0;
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
    ShowGraphic();
    // Switched on while hidden, it comes back into a group that already chose: the latest on wins.
    ToggleGroup* g = group.Get();
    // A group that has not started is left alone, since its Start settles the choice itself.
    if (isOn_ && g && g->hasStarted() && g->isActiveAndEnabled()) g->KeepLatestOn();
}

void Toggle::Start() { ShowGraphic(); }

void Toggle::OnPointerClick() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

GAME_COMPONENT(Toggle, field("interactable", &Toggle::interactable),
               field("targetGraphic", &Toggle::targetGraphic), field("normalColor", &Toggle::normalColor),
               field("pressedColor", &Toggle::pressedColor), field("disabledColor", &Toggle::disabledColor),
               field("group", &Toggle::group), field("graphic", &Toggle::graphic),
               property("isOn", &Toggle::isOn, &Toggle::SetIsOnFromData));

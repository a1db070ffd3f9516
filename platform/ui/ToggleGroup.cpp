/*
 * Holds a set of toggles to one choice. Membership is not stored: each query searches the scene
 * for active toggles that point here. Switching off goes through Toggle::Set, which calls back
 * into the group to ask whether it may be left empty.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Toggle.h"

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    Engine* engine = Engine::Current();
    if (!engine) return out;
    for (Toggle* t : engine->scene().FindAll<Toggle>()) {
        if (t->group.Get() == this && t->isActiveAndEnabled()) out.push_back(t);
    }
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// The toggle passed in is already marked on, so Toggle::Set sees the group occupied and lets the
// others go off.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* other : Toggles()) {
        if (other != &toggle && other->isOn()) other->Set(false, notify);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Without this, Toggle::Set would put the last toggle back on.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::KeepLatestOn() {
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.size() < 2) return;
    Toggle* latest = on.front();
    for (Toggle* t : on) {
        if (t->onStamp_ > latest->onStamp_) latest = t;  // equal stamps: the first in hierarchy order
    }
    // Handlers run inside Set and may remove the toggle being kept; once this reference is empty,
    // the remaining ones are left on.
    Ref<Toggle> keep(latest);
    for (Toggle* t : on) {
        if (t != latest && keep) t->Set(false, true);
    }
}

void ToggleGroup::Start() {
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) {
        KeepLatestOn();
        return;
    }
    if (on.empty() && !allowSwitchOff) {
        const std::vector<Toggle*> all = Toggles();
        if (!all.empty()) {
            // Written directly rather than through Set, so the default choice runs no handler and
            // gets no new stamp.
            all.front()->isOn_ = true;
            all.front()->ShowGraphic();
        }
    }
}

GAME_COMPONENT(ToggleGroup, field("allowSwitchOff", &ToggleGroup::allowSwitchOff));

/*
 * Switches a car model's two trail lists on and off as whole groups. The other methods all go
 * through SetAll and nothing is remembered here, so the last call for a list decides its state.
 */
#include "race/CarTrail.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

void CarTrail::SetAll(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const auto& object : objects) {
        // A reference that yields no object is skipped; the rest still switch.
        if (GameObject* go = object.Get()) go->SetActive(active);
    }
}

void CarTrail::TrailsOff() {
    SetAll(carTrail, false);
    SetAll(fireTrail, false);
}

void CarTrail::NormalOn() { SetAll(carTrail, true); }

void CarTrail::FireOn() { SetAll(fireTrail, true); }

void CarTrail::NormalOnly() {
    SetAll(carTrail, true);
    SetAll(fireTrail, false);
}

void CarTrail::FireOnly() {
    SetAll(carTrail, false);
    SetAll(fireTrail, true);
}

GAME_COMPONENT(CarTrail, field("carTrail", &CarTrail::carTrail), field("fireTrail", &CarTrail::fireTrail));

/*
 * On waking, a turned piece swaps its zones' tags and flips its streak objects' active state. Both
 * steps are toggles, so an object listed twice ends up as it began.
 */
#include "race/RoadTag.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "race/RaceContent.h"

void RoadTag::Awake() {
    // Only a piece that stands exactly as built keeps its roles.
    if (transform().eulerAngles().y == 0.0f) return;
    for (const auto& ref : inclineObj) {
        GameObject* object = ref.Get();
        if (!object) continue;
        object->tag = object->CompareTag(RaceTags::Increase) ? RaceTags::Decrease : RaceTags::Increase;
    }
    for (const auto& ref : streakObj) {
        // Flips the object's own switch, whatever its parents' state.
        if (GameObject* object = ref.Get()) object->SetActive(!object->activeSelf());
    }
}

GAME_COMPONENT(RoadTag, field("inclineObj", &RoadTag::inclineObj), field("streakObj", &RoadTag::streakObj));

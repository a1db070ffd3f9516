/*
 * Chooses the fog and sky values in force. Enabled components sit in a shared list, which
 * Current() searches anew on each call, falling back to one constant set of defaults.
 */
#include "platform/render/RenderSettings.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/ActiveList.h"
#include "platform/scene/Engine.h"

const RenderSettings& RenderSettings::Current() {
    static const RenderSettings defaults;
    Engine* engine = Engine::Current();
    if (!engine) return defaults;
    const RenderSettings* found = nullptr;
    for (const RenderSettings* s : ActiveList<RenderSettings>::All()) {
        // The earliest in the hierarchy wins, whatever order they were enabled in.
        if (s->isActiveAndEnabled() && (!found || HierarchyBefore(s->gameObject(), found->gameObject()))) found = s;
    }
    // May refer to a live component, so the reference must not outlive it.
    return found ? *found : defaults;
}

void RenderSettings::OnEnable() { ActiveList<RenderSettings>::Add(*this); }

void RenderSettings::OnDisable() {
    ActiveList<RenderSettings>::Remove(*this);
}

GAME_COMPONENT(RenderSettings, field("fog", &RenderSettings::fog), field("fogColor", &RenderSettings::fogColor),
               field("fogStart", &RenderSettings::fogStart), field("fogEnd", &RenderSettings::fogEnd),
               field("skyTop", &RenderSettings::skyTop), field("skyHorizon", &RenderSettings::skyHorizon),
               field("skyBottom", &RenderSettings::skyBottom));

#include "platform/render/RenderSettings.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Engine.h"

const RenderSettings& RenderSettings::Current() {
    static const RenderSettings defaults;
    Engine* engine = Engine::Current();
    if (!engine) return defaults;
    RenderSettings* found = nullptr;
    engine->scene().Visit([&](GameObject& go) {
        auto* s = go.GetComponent<RenderSettings>();
        if (s && s->isActiveAndEnabled()) found = s;
        return found == nullptr;
    });
    return found ? *found : defaults;
}

GAME_COMPONENT(RenderSettings, field("fog", &RenderSettings::fog), field("fogColor", &RenderSettings::fogColor),
               field("fogStart", &RenderSettings::fogStart), field("fogEnd", &RenderSettings::fogEnd),
               field("skyTop", &RenderSettings::skyTop), field("skyHorizon", &RenderSettings::skyHorizon),
               field("skyBottom", &RenderSettings::skyBottom));

#include "platform/render/RenderSettings.h"

#include "platform/Engine.h"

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

/*
 * Puts each light in the shared active list while it is enabled, and registers its editable fields
 * by name with the component registry.
 */
#include "platform/render/Light.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/ActiveList.h"

void Light::OnEnable() { ActiveList<Light>::Add(*this); }

void Light::OnDisable() {
    ActiveList<Light>::Remove(*this);
}

GAME_COMPONENT(Light, field("color", &Light::color), field("intensity", &Light::intensity),
               field("ambient", &Light::ambient), field("skyColor", &Light::skyColor),
               field("groundColor", &Light::groundColor));

#include "platform/render/Light.h"

#include "platform/data/ComponentRegistry.h"

GAME_COMPONENT(Light, field("color", &Light::color), field("intensity", &Light::intensity),
               field("ambient", &Light::ambient), field("skyColor", &Light::skyColor),
               field("groundColor", &Light::groundColor));

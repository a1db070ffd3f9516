/*
 * Draws come from the running engine's one shared generator, so an extra call anywhere shifts the
 * results of later ones.
 */
#include "platform/scene/Random.h"

#include "platform/scene/Engine.h"

int Random::Range(int minInclusive, int maxExclusive) { return Engine::Get().random().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) {
    return Engine::Get().random().Range(minInclusive, maxInclusive);
}
float Random::value() { return Engine::Get().random().Range(0.0f, 1.0f); }

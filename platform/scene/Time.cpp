/*
 * Gives game code static access to the running engine's clock, fetched through Engine::Get() on
 * each call, and limits the two values that can be set.
 */
#include "platform/scene/Time.h"

#include <algorithm>

#include "platform/scene/Engine.h"

float Time::deltaTime() {
    const Clock& clock = Engine::Get().clock();
    return clock.inPhysicsStep ? clock.stepDeltaTime : clock.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Get().clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Get().clock().fixedDeltaTime; }
// The floor keeps the step length above zero: a request for 0 becomes 0.0001.
void Time::SetFixedDeltaTime(float seconds) { Engine::Get().clock().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::timeScale() { return Engine::Get().clock().timeScale; }
// Zero freezes game time; negative values become zero.
void Time::SetTimeScale(float scale) { Engine::Get().clock().timeScale = std::max(scale, 0.0f); }
double Time::time() { return Engine::Get().clock().time; }
double Time::realtimeSinceStartup() { return Engine::Get().clock().realtimeSinceStartup; }
uint64_t Time::frameCount() { return Engine::Get().clock().frameCount; }
bool Time::inFixedTimeStep() { return Engine::Get().clock().inPhysicsStep; }

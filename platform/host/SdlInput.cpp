/*
 * Translates SDL touch and key events into calls on InputState, letting one finger at a time act
 * as the pointer.
 */
#include "platform/host/SdlInput.h"

#include <SDL.h>

#include "platform/host/InputState.h"

void SdlInput::OnFinger(const SDL_Event& e, InputState& input, int width, int height) {
    const long long finger = static_cast<long long>(e.tfinger.fingerId);
    // The first finger down claims the pointer before the test below, which then drops events from
    // the others.
    if (e.type == SDL_FINGERDOWN && drivingFinger_ < 0) drivingFinger_ = finger;
    if (finger != drivingFinger_) return;
    // SDL measures y from the top, the input from the bottom: y 0.25 at height 960 becomes 720.
    Vec2 p(e.tfinger.x * static_cast<float>(width), (1.0f - e.tfinger.y) * static_cast<float>(height));
    if (e.type == SDL_FINGERDOWN) input.QueuePointerDown(p);
    if (e.type == SDL_FINGERMOTION) input.QueuePointerMove(p);
    if (e.type == SDL_FINGERUP) {
        input.QueuePointerUp(p);
        drivingFinger_ = -1;
    }
}

void SdlInput::OnKeyDown(const SDL_Event& e, InputState& input) {
    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.QueueBack();
}

void SdlInput::ReadHeldKeys(InputState& input) {
    // SDL updates this array while events are pumped, so read it after polling.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    input.SetHorizontalKeys(keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A],
                            keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]);
    input.SetHoldKey(keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_SPACE]);
}

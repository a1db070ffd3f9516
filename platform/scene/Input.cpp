/*
 * Answers each static input query from the running engine, picking the frame's or the step's view
 * afresh on every call.
 */
#include "platform/scene/Input.h"

#include "platform/scene/Engine.h"

namespace {
const InputFrame& View() {
    Engine& engine = Engine::Get();
    return engine.clock().inPhysicsStep ? engine.input().stepFrame() : engine.input().frame();
}
}  // namespace

bool Input::PointerPressed() { return View().pointerPressed; }
bool Input::PointerHeld() { return View().pointerHeld; }
bool Input::PointerReleased() { return View().pointerReleased; }
Vec2 Input::PointerPosition() { return View().pointerPosition; }
float Input::HorizontalAxis() { return View().horizontalAxis; }
bool Input::HoldKey() { return View().holdKey; }
// Bypasses View(): this reads the frame's input even inside a physics step, unlike the queries
// above.
bool Input::BackPressed() { return Engine::Get().input().frame().backPressed; }

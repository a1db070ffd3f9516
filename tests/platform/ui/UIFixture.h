/*
 * Gives UI tests a running engine, a canvas and helpers that add images and tap them.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/host/InputState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"

/// An engine with a canvas on a 540 x 960 window (half the reference size) and a
/// finger that taps at canvas points.
class UIFixture : public ::testing::Test {
protected:
    UIFixture() {
        UIScreen::SetWindowSize({540, 960});
        GameObject& root = GameObject::Create("Canvas");
        RectTransform::On(root);
        canvas = &root.AddComponent<Canvas>();
    }
    // The window size is static, so a test that changed it must not pass it on to the next.
    ~UIFixture() override { UIScreen::SetWindowSize({540, 960}); }

    // Without a parent the image hangs directly under the canvas.
    Image& AddImage(const char* name, Vec2 at, Vec2 size, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent ? parent : &canvas->transform());
        RectTransform& rect = RectTransform::On(go);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return go.AddComponent<Image>();
    }
    // Press and release get a tick each, so they fall in separate frames.
    void Tap(Vec2 canvasPoint) {
        const Vec2 p = canvas->CanvasToScreen(canvasPoint);
        finger.PressAt(p.x, p.y);
        engine.Tick(1.0 / 60.0);
        finger.ReleaseAt(p.x, p.y);
        engine.Tick(1.0 / 60.0);
    }

    // Comes before the finger, which is built from its input.
    Engine engine{EngineConfig{7}};
    ScriptedInput finger{engine.input()};
    Canvas* canvas = nullptr;
};

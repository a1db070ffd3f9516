#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "screens/UIManager.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/host/InputState.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "support/TempStore.h"

/// A headless engine with the built assets, a fresh stored-settings file, and a
/// portrait canvas (540 x 960 window) that screens are created under from their
/// real templates.
class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture() {
        Resources::SetRoot(GAME_ASSET_DIR);
        UIScreen::SetWindowSize({540, 960});
        PlayerPrefs::Open(folder.File("settings.db"));
        GameObject& root = GameObject::Create("Canvas");
        RectTransform::On(root);
        canvas = &root.AddComponent<Canvas>();
        game = GameManager::Instance();
        // The screen manager without its start-up: these tests bring their own screens.
        screens = UIManager::Instance();
        screens->StopAllRoutines();
        screens->raycast = &GameObject::Create("Raycast", &canvas->transform(), false);
        screens->transition = &GameObject::Create("Transition", &canvas->transform(), false);
    }
    ~ScreenFixture() override { PlayerPrefs::Close(); }

    /// The screen's component on a fresh copy of "Prefabs/UI/<name>", shown; null
    /// (with a failure) when the template or the component is missing.
    template <class Screen>
    Screen* Load(const std::string& name) {
        auto made = Resources::Load<Template>("Prefabs/UI/" + name);
        GameObject* copy = made ? made->Instantiate(&canvas->transform(), true) : nullptr;
        Screen* screen = copy ? copy->GetComponent<Screen>() : nullptr;
        EXPECT_NE(screen, nullptr) << "no screen in Prefabs/UI/" << name;
        return screen;
    }

    /// Runs frames of `seconds` real time until `total` seconds have passed.
    void Run(double total, double seconds = 1.0 / 60.0) {
        for (double t = 0.0; t < total - 1e-9; t += seconds) engine.Tick(seconds);
    }
    /// Presses and releases at a widget's centre, one frame each.
    void TapOn(const GameObject& widget) {
        const UIRect r = RectTransform::On(const_cast<GameObject&>(widget)).RectInCanvas();
        const Vec2 p = canvas->CanvasToScreen(r.center());
        finger.PressAt(p.x, p.y);
        engine.Tick(1.0 / 60.0);
        finger.ReleaseAt(p.x, p.y);
        engine.Tick(1.0 / 60.0);
    }
    /// A press anywhere (the tap the gauge waits for), in the next frame.
    void QueueTap() {
        finger.PressAt(270, 300);
        finger.ReleaseAt(270, 300);
    }

    TempFolder folder;
    Engine engine{EngineConfig{99}};
    ScriptedInput finger{engine.input()};
    Canvas* canvas = nullptr;
    GameManager* game = nullptr;
    UIManager* screens = nullptr;
};

/*
 * Opens the resources, makes the main camera, then tries the screen's template; when it cannot be
 * loaded or instantiated, an error is logged and UITestScreen::Build makes the widgets instead, so
 * a screen appears either way.
 */
#include "testscenes/UITestScene.h"

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "testscenes/TestSceneSetup.h"
#include "testscenes/UITestScreen.h"

void BuildUITestScene(const LaunchOptions& options) {
    TestSceneSetup::Open(options, "UI test scene");

    Camera::CreateMain(Color(0.1f, 0.12f, 0.2f, 1.0f));

    auto screen = Resources::Load<Template>("Prefabs/UI/TestScreen");
    if (screen && screen->Instantiate()) return;
    Log::Error("UI test scene: Prefabs/UI/TestScreen could not be shown; building the screen in code");
    UITestScreen::Build();
}

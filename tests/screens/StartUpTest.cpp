/*
 * Checks the path from launch to menu. The first test looks only at the end state. The second
 * follows the camera: it draws nothing while the loading screen covers the world, and gets its
 * settings back when that screen begins to fade. Screens come into being during start-up, so the
 * waiting conditions test a reference before they follow it.
 */
#include <numeric>

#include "support/GameFixture.h"
#include "screens/UILoading.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace {

using StartUpTest = GameTest;

TEST_F(StartUpTest, ReachesTheMenuWithTheBarFullAndOnlyTheMenuShown) {
    ASSERT_TRUE(ReachMenu());
    UIManager& ui = UI();
    EXPECT_EQ(ui.currState, UISTATE::MENU);
    ASSERT_TRUE(ui.uiLoading);
    EXPECT_FLOAT_EQ(ui.uiLoading->currValue(), 1.0f);
    // Pointers to the manager's own references, so each is first checked to be set and then read.
    // Everything but the menu must be hidden, the loading screen and the blocker included.
    for (const Ref<GameObject>* screen : {&ui.gameplay, &ui.tutorial, &ui.shop, &ui.settings, &ui.win, &ui.lose,
                                          &ui.leaderboard, &ui.leave, &ui.transition, &ui.raycast, &ui.loadingScreen}) {
        ASSERT_TRUE(*screen);
        EXPECT_FALSE((*screen)->activeSelf()) << (*screen)->name << " is shown";
    }
    EXPECT_TRUE(ui.mainMenu->activeSelf());
    EXPECT_EQ(Game().Level(), 1);
    EXPECT_TRUE(Game().environment);
}

TEST_F(StartUpTest, TheWorldIsLeftUndrawnBehindTheLoadingScreenAndComesBackWithTheFade) {
    ASSERT_TRUE(StartGame());
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // A freshly made camera supplies the mask and clear colour expected once the world is drawn
    // again.
    const Camera defaults;
    // From the first frame: the camera only clears.
    Tick();
    // The mask selects the layers to draw, so zero leaves only the clear colour on screen.
    EXPECT_EQ(camera->cullingMask, 0u);
    EXPECT_EQ(camera->clear, CameraClear::SolidColor);
    ASSERT_TRUE(RunUntil([this] { return UI().loadingScreen && UI().loadingScreen->activeInHierarchy(); }, 1.0));
    Tick();
    EXPECT_EQ(camera->cullingMask, 0u);
    const Image* backdrop = UI().loadingScreen->GetComponentInChildren<Image>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(camera->clearColor, backdrop->color) << "a strip the canvas leaves shows the screen's backdrop";
    // The screen fades over the menu's track: it is drawn again, with the scene's own settings.
    ASSERT_TRUE(RunUntil([this] { return UI().uiLoading && UI().uiLoading->gameObject().activeSelf() &&
                                         Camera::main()->cullingMask != 0u; }, 6.0));
    EXPECT_TRUE(UI().loadingScreen->activeSelf()) << "the world shows while the screen fades, not after";
    // Waits until the fade has ended, not merely begun, so the final settings are read after the
    // last change to them.
    ASSERT_TRUE(RunUntil([this] { return UI().mainMenu && UI().mainMenu->activeSelf() && !UI().loadingScreen->activeSelf(); }));
    EXPECT_EQ(camera->cullingMask, defaults.cullingMask);
    EXPECT_EQ(camera->clear, CameraClear::Sky);
    EXPECT_EQ(camera->clearColor, defaults.clearColor);
}

}  // namespace

// A race drawn by the renderer where it meets the rest of the game: the progress
// bar as drawn inside the shortcut piece, and Home just after a wreck. Set
// RACE_SHOTS to a folder to keep a picture of each moment.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/data/Resources.h"
#include "platform/host/InputState.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "race/PlayerMovement.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"
#include "screens/PauseButton.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"

#include "rendered/RenderedGame.h"

namespace {

// Steps the real game to a running race, then sets up each moment by writing to the car and the
// display directly. Car and Display look their objects up through the managers at each call, so
// nothing is cached between scenes.
class RaceEdgesRenderedTest : public RenderedGame<> {
protected:
    RaceEdgesRenderedTest() : RenderedGame("RACE_SHOTS", EngineConfig{11}) {}
    void SetUp() override { BootGame(); }
    void StartRace() {
        // Waits up to 600 frames, 10 seconds of game time, for the menu to be active and the
        // loading screen gone; the state change below starts from there.
        ASSERT_TRUE(FramesUntil(
            [] {
                UIManager* ui = UIManager::Instance();
                return ui->mainMenu && ui->mainMenu->activeSelf() && ui->loadingScreen && !ui->loadingScreen->activeSelf();
            },
            600));
        GameManager::Instance()->SetTutorial(false);
        UIManager::Instance()->UIState(UISTATE::INGAME, 0.0f);
        // 30 frames for the screen change and 180 for the countdown: 210 in all, or 3.5 seconds.
        Frames(30 + 3 * 60);  // and the start countdown
        ASSERT_TRUE(GameManager::Instance()->IsGameplay);
    }
    static PlayerMovement& Car() { return *GameManager::Instance()->LevelController->playerMovement; }
    static UIGameplay& Display() { return *UIManager::Instance()->uiGameplay; }
    /// The share of the progress bar's width drawn in the fill's green, along its middle.
    float DrawnProgress() {
        GameObject& bar = Display().fill->gameObject();
        Canvas* canvas = RectTransform::On(bar).canvas();
        const UIRect r = RectTransform::On(bar).RectInCanvas();
        // Both ends are taken at the bar's mid height, then turned from canvas units into window
        // pixels to index the grab.
        const Vec2 left = canvas->CanvasToScreen(Vec2(r.min.x, r.center().y));
        const Vec2 right = canvas->CanvasToScreen(Vec2(r.max.x, r.center().y));
        const std::vector<unsigned char> pixels = Grab();
        int green = 0, all = 0;
        // Leaves out the outermost pixels, where the bar's edge may blend with what is behind it.
        // Ends at 100 and 200 give x from 101 to 198, so all is 98.
        for (int x = static_cast<int>(left.x) + 1; x < static_cast<int>(right.x) - 1; ++x, ++all) {
            // Grab returns rows from the bottom with 4 bytes a pixel, so the row is used as it is,
            // without flipping.
            const size_t i = (static_cast<size_t>(left.y) * static_cast<size_t>(Screen::windowWidth()) + static_cast<size_t>(x)) * 4;
            // Green must lead both red and blue by more than 40; the comparison adds 1 or 0.
            green += pixels[i + 1] > pixels[i] + 40 && pixels[i + 1] > pixels[i + 2] + 40;
        }
        // A bar too narrow to sample gives 0 instead of dividing by zero.
        return all > 0 ? static_cast<float>(green) / static_cast<float>(all) : 0.0f;
    }
};

TEST_F(RaceEdgesRenderedTest, TheBarDrawnInsideTheShortcutStandsBetweenItsPortalsPlaces) {
    StartRace();
    GameManager& game = *GameManager::Instance();
    LevelController& level = *game.LevelController;
    LevelControllerShortcut* piece = game.LevelControllerShortcut.Get();
    ASSERT_TRUE(level.portalEnter && level.portalExit && piece && piece->spawnPoint && piece->portalExit);
    const float finishZ = level.finishLine->position().z;
    // Puts the car 6 units short of the portal, so that it enters by driving on rather than by
    // having isPortal set.
    Car().rb->SetPosition(level.portalEnter->position() + Vec3(0.0f, 1.2f, -6.0f));
    ASSERT_TRUE(FramesUntil([] { return Car().isPortal; }, 120)) << "the car did not take the portal";
    // Past the middle of the piece, once the camera has flown in after the car.
    Vec3 p = Car().rb->position();
    // Only z changes, to 60% of the way from spawn to exit: with these at 0 and 100 it would be
    // 60.
    p.z = 0.4f * piece->spawnPoint->position().z + 0.6f * piece->portalExit->position().z;
    Car().rb->SetPosition(p);
    Frames(50);
    // The car must still be in the piece after those 50 frames, or the picture would show the bar
    // of the main track.
    ASSERT_TRUE(Car().isPortal);
    Keep("shortcut_bar");
    const float drawn = DrawnProgress();
    // The portals' places are shares of the finish line's z, with 0.04 of slack. An entry at 100,
    // an exit at 200 and a finish at 400 would allow 0.21 to 0.54.
    EXPECT_GT(drawn, level.portalEnter->position().z / finishZ - 0.04f) << "the bar fell back inside the shortcut";
    EXPECT_LT(drawn, level.portalExit->position().z / finishZ + 0.04f);
    EXPECT_NEAR(drawn, Display().progress(), 0.06f) << "(the fill's rounded end takes a little)";
}

TEST_F(RaceEdgesRenderedTest, TheGaugeWithAFingerStillDownAsksToLiftAndDrawsNoRaceButtons) {
    StartRace();
    GameObject& pause = Display().gameObject().GetComponentInChildren<PauseButton>(true)->gameObject();
    // Samples 50 canvas units off the widget's centre in y and asks for blue more than 60 above
    // red. Each call grabs the window again, so it judges the latest frame.
    const auto blueAt = [this](GameObject& widget) {
        Canvas* canvas = RectTransform::On(widget).canvas();
        const Vec2 p = canvas->CanvasToScreen(RectTransform::On(widget).RectInCanvas().center() + Vec2(0.0f, 50.0f));
        const std::vector<unsigned char> pixels = Grab();
        const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(Screen::windowWidth()) + static_cast<size_t>(p.x)) * 4;
        return pixels[i + 2] > pixels[i] + 60;
    };
    // Seeing both buttons blue first gives the later checks meaning: a badly placed sample would
    // otherwise pass as "not drawn".
    ASSERT_TRUE(blueAt(pause)) << "the pause button is drawn in the race";
    ASSERT_TRUE(blueAt(Display().home->gameObject()));
    ScriptedInput finger(engine.input());
    // The finger stays down through the following frames until Release; TapAt would lift it after
    // one.
    finger.PressAt(270.0f, 300.0f);
    Frames(2);
    // The finish is set by hand, along with slowed time, so the gauge can be opened without
    // driving the whole track.
    Car().isFinish = true;  // over the line, finger still down
    Time::SetTimeScale(0.2f);
    Time::SetFixedDeltaTime(0.004f);
    Display().EnableMultiplier();
    Frames(20);
    Keep("lift_then_tap");
    EXPECT_EQ(Display().tapTitle->text, UIGameplay::kLiftText);
    EXPECT_FALSE(blueAt(pause)) << "the pause button is drawn over the gauge";
    EXPECT_FALSE(blueAt(Display().home->gameObject()));
    // Lifting the finger is the only change before the title is read again, so the new text comes
    // from the release.
    finger.Release();
    Frames(2);
    Keep("tap_to_launch");
    EXPECT_EQ(Display().tapTitle->text, UIGameplay::kTapText);
}

TEST_F(RaceEdgesRenderedTest, HomeJustAfterAWreckShowsTheMenuAndNoResult) {
    StartRace();
    Frames(60);
    Car().Die();
    Frames(6);
    Keep("wrecked");
    // Home is tapped only 6 frames after the wreck, while its result is still to come.
    TapAt(Display().home->gameObject());
    ASSERT_TRUE(FramesUntil([] { return UIManager::Instance()->currState == UISTATE::MENU; }, 300));
    // Five more seconds on the menu give a late result the chance to appear; checking at once
    // would miss it.
    Frames(300);  // past the moment the wreck's result would have come
    Keep("wreck_then_home");
    UIManager& ui = *UIManager::Instance();
    EXPECT_TRUE(ui.mainMenu->activeSelf());
    EXPECT_FALSE(ui.win->activeSelf());
    EXPECT_EQ(ui.currState, UISTATE::MENU);
}

}  // namespace

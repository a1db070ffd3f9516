// The race where it meets the rest of the game: the finger across a pause, the
// finish gauge, leaving a race, the sounds and rivals while the time stands still,
// the placing, the progress bar in the shortcut, and the desktop's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "race/EnemyMovement.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "race/PlayerMovement.h"
#include "screens/MenuFixture.h"
#include "screens/PauseButton.h"
#include "screens/UIGameplay.h"
#include "screens/UIPause.h"
#include "services/AudioManager.h"

namespace {

class RaceEdgesTest : public MenuTest {
protected:
    /// The menu, then a race under way for a moment.
    void StartRace() {
        ASSERT_TRUE(ReachMenu());
        Game().SetTutorial(false);
        Show(UISTATE::INGAME);
        ASSERT_TRUE(Game().IsGameplay);
        ASSERT_NE(Car(), nullptr);
        Run(0.5);
    }
    static PlayerMovement* Car() {
        LevelController* level = Game().LevelController.Get();
        return level ? level->playerMovement.Get() : nullptr;
    }
    static Vec3 At() { return Car()->transform().position(); }
    static UIGameplay& Display() { return *UI().uiGameplay; }
    static bool Paused() {
        UIPause* pause = UIPause::Current();
        return pause && pause->gameObject().activeSelf();
    }
    /// The finger down in the middle of the window, then dragged by `dx` pixels over `seconds`.
    void Drag(ScriptedInput& finger, float dx, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 1; i <= frames; ++i) {
            finger.MoveTo(270.0f + dx * static_cast<float>(i) / static_cast<float>(frames), 300.0f);
            Tick();
        }
    }
    /// Resume's countdown through to the race running again.
    void ResumeAndWait() {
        ASSERT_TRUE(Paused());
        UIPause::Current()->Resume();
        ASSERT_TRUE(RunUntil([] { return Time::timeScale() == 1.0f; }, 5.0));
    }
    /// How far the car moves sideways over `seconds` of racing, nothing touched.
    double SideDrift(double seconds) {
        const float x0 = At().x;
        Run(seconds);
        return std::fabs(At().x - x0);
    }
};

TEST_F(RaceEdgesTest, AfterAPauseTheCarDrivesFromTheFingerAsItIsNow) {
    StartRace();
    struct Way {
        const char* name;
        bool byFocus;
    };
    for (const Way way : {Way{"focus lost while dragging", true}, Way{"pause button, release in a frame with no step", false}}) {
        SCOPED_TRACE(way.name);
        ScriptedInput finger(engine->input());
        if (way.byFocus) {
            // Held and dragging when the window loses the focus: the release falls in the frozen frame.
            finger.PressAt(270.0f, 300.0f);
            Tick();
            Drag(finger, -60.0f, 0.2);
            ASSERT_TRUE(Car()->isHold);
            engine->app().QueueFocus(false);
            Tick();
            engine->app().QueueFocus(true);
            Tick();
        } else {
            GameObject& button = Display().gameObject().GetComponentInChildren<PauseButton>()->gameObject();
            const Vec2 p = RectTransform::On(button).canvas()->CanvasToScreen(RectTransform::On(button).RectInCanvas().center());
            finger.PressAt(p.x, p.y);
            Tick();
            ASSERT_TRUE(Car()->isHold) << "the press reached a step";
            finger.ReleaseAt(p.x, p.y);
            engine->Tick(0.001);  // too short for a physics step; the click opens the pause
        }
        ASSERT_TRUE(Paused());
        ResumeAndWait();
        Run(0.1);
        EXPECT_FALSE(Car()->isHold) << "no finger is down";
        EXPECT_EQ(Car()->deltaPos, 0.0f) << "no drag carried over";
        EXPECT_LT(SideDrift(1.0), 1.0) << "the car slid sideways on its own";
        Run(0.5);
    }
}

TEST_F(RaceEdgesTest, AFingerPutDownDuringTheCountdownDrivesWhenItEnds) {
    StartRace();
    engine->app().QueueFocus(false);
    Tick();
    engine->app().QueueFocus(true);
    Tick();
    ASSERT_TRUE(Paused());
    UIPause::Current()->Resume();
    Run(1.0);
    ScriptedInput finger(engine->input());
    finger.PressAt(270.0f, 300.0f);  // during the countdown, game time still stopped
    Tick();
    ASSERT_TRUE(RunUntil([] { return Time::timeScale() == 1.0f; }, 5.0));
    Tick();
    EXPECT_TRUE(Car()->isHold) << "the finger down now holds";
    const float x0 = At().x;
    Drag(finger, 200.0f, 0.5);
    Run(0.3);
    EXPECT_GT(At().x - x0, 4.0f) << "a 200 px drag to the right after the countdown steers";
    finger.Release();
    Tick();
}

TEST_F(RaceEdgesTest, TheGaugeAsksToLiftAFingerHeldOverTheLineAndHidesTheRaceButtons) {
    StartRace();
    UIGameplay& display = Display();
    GameObject& pause = display.gameObject().GetComponentInChildren<PauseButton>(true)->gameObject();
    EXPECT_TRUE(pause.activeSelf());
    ScriptedInput finger(engine->input());
    finger.PressAt(270.0f, 300.0f);
    Tick();
    // Over the line with the finger still down.
    Time::SetTimeScale(0.2f);
    Time::SetFixedDeltaTime(0.004f);
    Car()->isFinish = true;
    display.EnableMultiplier();
    Tick();
    EXPECT_TRUE(display.waitsForLift());
    EXPECT_EQ(display.tapTitle->text, UIGameplay::kLiftText);
    EXPECT_FALSE(pause.activeSelf()) << "a tap on the pause button would count as the gauge's";
    EXPECT_FALSE(display.home->gameObject().activeSelf());
    Run(0.5);
    EXPECT_TRUE(display.isTimerRunning()) << "a held finger does not stop the needle";
    finger.Release();
    Tick();
    EXPECT_FALSE(display.waitsForLift());
    EXPECT_EQ(display.tapTitle->text, UIGameplay::kTapText);
    finger.PressAt(270.0f, 300.0f);
    Tick();
    finger.Release();
    Tick();
    EXPECT_FALSE(display.isTimerRunning()) << "the tap after lifting stops it";
    EXPECT_EQ(display.launches().count, 1);
    // The next race has its buttons back.
    display.EnableUI();
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_TRUE(display.home->gameObject().activeSelf());
}

TEST_F(RaceEdgesTest, HomeJustAfterAWreckLeavesForTheMenuAndNothingOfTheRaceFollows) {
    StartRace();
    Car()->Die();  // a red portal
    Tick();
    TapOn(Display().home->gameObject());
    EXPECT_FALSE(Game().IsGameplay);
    Run(6.0);
    EXPECT_EQ(UI().currState, UISTATE::MENU);
    EXPECT_TRUE(UI().mainMenu->activeSelf());
    EXPECT_FALSE(UI().win->activeSelf()) << "the wreck's result came over the menu";
    EXPECT_FALSE(UI().leaderboard->activeSelf());
}

TEST_F(RaceEdgesTest, HomeStopsTheCarsBeforeTheCurtainCloses) {
    StartRace();
    Run(1.0);
    TapOn(Display().home->gameObject());
    const Vec3 car = At();
    Run(0.3);  // the curtain is still closing
    EXPECT_LT(glm::length(At() - car), 0.01f) << "the car drove on under the curtain";
    for (const Ref<EnemyMovement>& rival : Game().LevelController->enemies) {
        if (rival) {
            EXPECT_LT(glm::length(rival->rb->velocity()), 0.01f);
        }
    }
    EXPECT_FALSE(AudioManager::Instance()->audioSourceTire->isPlaying());
}

TEST_F(RaceEdgesTest, EveryRaceSoundStopsWhenTheCarIsWrecked) {
    StartRace();
    AudioManager& audio = *AudioManager::Instance();
    audio.PlayTire(true);  // sliding
    ASSERT_TRUE(audio.audioSourceTire->isPlaying());
    Car()->Die();
    Run(0.5);
    EXPECT_FALSE(audio.audioSourceTire->isPlaying()) << "the tyres screech on through the results";
    EXPECT_FALSE(audio.audioSourceEngine->isPlaying());
}

TEST_F(RaceEdgesTest, NothingOfTheRivalsPilesUpWhileTheTimeStandsStill) {
    StartRace();
    Run(1.0);
    float before = 0.0f;
    for (const Ref<EnemyMovement>& rival : Game().LevelController->enemies)
        before = std::max(before, std::fabs(rival->rb->velocity().x));
    engine->app().QueueFocus(false);
    Tick();
    engine->app().QueueFocus(true);
    Run(60.0);
    ResumeAndWait();
    Run(0.1);
    float after = 0.0f;
    for (const Ref<EnemyMovement>& rival : Game().LevelController->enemies)
        after = std::max(after, std::fabs(rival->rb->velocity().x));
    EXPECT_LT(after, before + 3.0f) << "sideways " << after << " after the pause against " << before;
}

TEST_F(RaceEdgesTest, ThePlacingIsRightWithinAFrameOfAPassInTheAir) {
    StartRace();
    ASSERT_EQ(Display().position->text, "9TH");
    // Over every rival, far above their position checkers.
    float ahead = 0.0f;
    for (const Ref<EnemyMovement>& rival : Game().LevelController->enemies)
        ahead = std::max(ahead, rival->transform().position().z);
    Rigidbody& body = *Car()->rb;
    body.SetPosition({0.0f, At().y + 40.0f, ahead + 5.0f});
    Tick();
    Tick();
    EXPECT_EQ(Display().position->text, "1ST");
    EXPECT_EQ(Game().TempRank, 1);
}

TEST_F(RaceEdgesTest, TheProgressBarMovesSteadilyThroughTheShortcut) {
    StartRace();
    LevelController& level = *Game().LevelController;
    LevelControllerShortcut* piece = Game().LevelControllerShortcut.Get();
    ASSERT_TRUE(level.portalEnter && level.portalExit && piece && piece->spawnPoint && piece->portalExit);
    const float finishZ = level.finishLine->position().z;
    const float enterZ = level.portalEnter->position().z;
    const float exitZ = level.portalExit->position().z;
    Rigidbody& body = *Car()->rb;
    // Just short of the entry portal, then through it.
    body.SetPosition(level.portalEnter->position() + Vec3(0.0f, 1.2f, -6.0f));
    ASSERT_TRUE(RunUntil([] { return Car()->isPortal; }, 2.0)) << "the car did not take the portal";
    Tick();
    float last = Display().progress();
    EXPECT_NEAR(last, enterZ / finishZ, 0.03f);
    // Through the piece: the bar climbs to the exit's place, never back.
    const float from = piece->spawnPoint->position().z, to = piece->portalExit->position().z;
    for (int step = 1; step <= 8 && Car()->isPortal; ++step) {
        Vec3 p = body.position();
        p.z = from + (to - from) * static_cast<float>(step) / 9.0f;
        body.SetPosition(p);
        Tick();
        if (!Car()->isPortal) break;
        const float now = Display().progress();
        EXPECT_GE(now, last) << "step " << step;
        EXPECT_LE(now, exitZ / finishZ + 0.01f);
        last = now;
    }
    EXPECT_GT(last, (enterZ + 0.5f * (exitZ - enterZ)) / finishZ);
    ASSERT_TRUE(RunUntil([] { return !Car()->isPortal; }, 4.0)) << "the car never left the piece";
    Tick();
    EXPECT_NEAR(Display().progress(), exitZ / finishZ, 0.05f);
    EXPECT_FLOAT_EQ(Display().fill->fillAmount(), Display().progress());
}

TEST_F(RaceEdgesTest, KeysSteerTheCarAboutAsABriskDragAndUpHolds) {
    StartRace();
    ScriptedInput keys(engine->input());
    Run(0.5);
    // A brisk drag: a third of the window in half a second.
    ScriptedInput finger(engine->input());
    finger.PressAt(270.0f, 300.0f);
    Tick();
    float x0 = At().x;
    Drag(finger, -180.0f, 0.5);
    const float byDrag = x0 - At().x;
    finger.Release();
    Run(1.0);
    // Back the other way with the right key (the drag took the car to the left edge).
    x0 = At().x;
    keys.HoldHorizontal(1.0f);
    Run(0.5);
    keys.HoldHorizontal(0.0f);
    const float byKeys = At().x - x0;
    EXPECT_GT(byDrag, 1.0f);
    EXPECT_GT(byKeys, 0.5f * byDrag) << "right key " << byKeys << " against a drag's " << byDrag;
    EXPECT_LT(byKeys, 2.0f * byDrag + 1.0f);
    Run(1.0);
    // Up (W, Space) is the held finger: the car speeds up on the ground.
    EXPECT_FALSE(Car()->isHold);
    const float slow = Car()->speed;
    keys.HoldKey(true);
    Run(1.0);
    EXPECT_TRUE(Car()->isHold);
    EXPECT_GT(Car()->speed, slow);
    keys.HoldKey(false);
    Tick(2);
    EXPECT_FALSE(Car()->isHold);
}

TEST_F(RaceEdgesTest, BackInARacePausesAndOnThePauseDialogResumesWithItsCountdown) {
    StartRace();
    ScriptedInput keys(engine->input());
    keys.Back();
    Tick(2);
    ASSERT_TRUE(Paused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    keys.Back();
    Tick();
    Run(0.7);
    EXPECT_EQ(UIPause::Current()->countdown->text, "3");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    keys.Back();  // a second Back mid-count changes nothing
    Tick();
    Run(3.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(UI().currState, UISTATE::INGAME);
}

}  // namespace

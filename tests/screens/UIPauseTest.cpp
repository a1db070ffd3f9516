/*
 * Checks the pause dialog that appears when a running race loses focus or goes to the background.
 * Most tests start a race, take focus away and give it back, then work on the dialog that is left
 * open. They cover the real-time countdown of Resume, the conditions that prevent a pause, the
 * three switches and the way home. Waiting is done in real seconds because the game's time scale
 * is zero while the dialog is up.
 */
#include <gtest/gtest.h>

#include "core/UserData.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "screens/MenuFixture.h"
#include "screens/RaceCountdown.h"
#include "screens/UIGameplay.h"
#include "screens/UIPause.h"
#include "screens/UISettings.h"
#include "services/AudioManager.h"

namespace {

class UIPauseTest : public MenuTest {
protected:
    /// The menu, then a race under way.
    void StartRace() {
        // IsGameplay is set by hand below, so the race counts as under way without waiting for the
        // start countdown.
        ASSERT_TRUE(ReachMenu());
        Show(UISTATE::INGAME);
        Game().IsGameplay = true;
        Tick();
    }
    // Each focus change is queued and gets a frame of its own to take effect. The dialog is read
    // after focus has returned, so a caller that finds it shown also knows that regaining focus
    // did not close it.
    UIPause* LoseFocus() {
        engine->app().QueueFocus(false);
        Tick();
        engine->app().QueueFocus(true);
        Tick();
        return UIPause::Current();
    }
    // Accepts a null pointer and reports it as not shown, so the result of LoseFocus can be passed
    // in directly.
    static bool Shown(UIPause* pause) { return pause && pause->gameObject().activeSelf(); }
    /// Real seconds in 1/60 s frames, whatever the time scale.
    void RunReal(double seconds) { Run(seconds); }
    static std::string Countdown(UIPause& pause) { return pause.countdown->text; }
};

TEST_F(UIPauseTest, LosingFocusInARaceStopsTimeAndResumeCountsDownInRealTime) {
    StartRace();
    UIPause* pause = LoseFocus();
    ASSERT_TRUE(Shown(pause));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Countdown(*pause), "");
    RunReal(1.0);  // the dialog waits, the game stands still
    EXPECT_TRUE(Shown(pause));
    EXPECT_EQ(Time::timeScale(), 0.0f);

    ClearPlays();
    TapOn(pause->resume->gameObject());
    EXPECT_EQ(Plays("Accept"), 1);
    // The marks sit on both sides of the changes: "3" appears between 0.4 and 0.6 s and gives way
    // to "2" between 1.4 and 1.6 s. At 3.4 s "1" still stands and time is still stopped; the extra
    // 0.2 s after the loop reaches 3.6 s, when the race runs again.
    const struct {
        double at;
        const char* text;
    } marks[] = {{0.4, ""}, {0.6, "3"}, {1.4, "3"}, {1.6, "2"}, {2.6, "1"}, {3.4, "1"}};
    double now = 1.0 / 30.0;  // the tap's two frames
    for (const auto& m : marks) {
        // Marks are measured from the tap, so each pass waits just the difference; the first is
        // 0.4 - 0.033 = 0.367 s, or 22 frames.
        RunReal(m.at - now);
        now = m.at;
        EXPECT_EQ(Countdown(*pause), m.text) << "at " << m.at << " s";
        EXPECT_EQ(Time::timeScale(), 0.0f) << "at " << m.at << " s";
        EXPECT_TRUE(Shown(pause));
    }
    EXPECT_EQ(Plays("Accept"), 4) << "the tap, then 3, 2, 1";
    RunReal(0.2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(UI().currState, UISTATE::INGAME);
    EXPECT_FALSE(Shown(pause));
}

TEST_F(UIPauseTest, ASecondResumeStartsTheCountdownAgain) {
    StartRace();
    UIPause* pause = LoseFocus();
    ASSERT_TRUE(Shown(pause));
    pause->Resume();
    RunReal(1.7);
    ASSERT_EQ(Countdown(*pause), "2");
    // The second press comes 1.7 s into the first countdown. Had that one gone on, "2" would still
    // show 0.6 s later and time would run again about 1.8 s after this press. Seeing "3", and time
    // still stopped at 3.3 s, shows that it was dropped.
    pause->Resume();
    RunReal(0.6);
    EXPECT_EQ(Countdown(*pause), "3");
    RunReal(2.7);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "3.3 s after the second press";
    RunReal(0.3);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(pause));
}

TEST_F(UIPauseTest, NothingPausesOutsideARaceOrOnceTheFinishSlowMotionRuns) {
    ASSERT_TRUE(ReachMenu());
    EXPECT_FALSE(Shown(LoseFocus())) << "on the menu";
    Show(UISTATE::INGAME);
    Game().IsGameplay = true;
    Time::SetTimeScale(0.2f);  // over the finish line
    EXPECT_FALSE(Shown(LoseFocus()));
    EXPECT_EQ(Time::timeScale(), 0.2f);
    // Each obstacle is removed before the next is set, so every refusal has a single cause. The
    // pause at the end, with all of them cleared, shows that it was these conditions that held it
    // back.
    Time::SetTimeScale(1.0f);
    ASSERT_TRUE(Game().LevelController && Game().LevelController->playerMovement);
    Game().LevelController->playerMovement->isFinish = true;  // launched down the finish ramp
    EXPECT_FALSE(Shown(LoseFocus()));
    Game().LevelController->playerMovement->isFinish = false;
    Game().IsGameplay = false;  // the race has ended
    EXPECT_FALSE(Shown(LoseFocus()));
    // Going to the background pauses like losing focus.
    Game().IsGameplay = true;
    engine->app().QueueBackground(true);
    Tick();
    EXPECT_TRUE(Shown(UIPause::Current()));
}

TEST_F(UIPauseTest, EachSwitchActsOnTheSettingOfItsOwnMeaning) {
    StartRace();
    UIPause* pause = LoseFocus();
    ASSERT_TRUE(Shown(pause));
    // The two screens order their switches differently: the dialog has sound, music, vibration,
    // while the settings have sound, vibration, music. Index 1 here therefore pairs with index 2
    // there, and the checks below catch a link made by position.
    UISettings& settings = *UI().uiSettings;
    Toggle& sound = *pause->toggleData[0].toggle;
    Toggle& music = *pause->toggleData[1].toggle;
    Toggle& vibration = *pause->toggleData[2].toggle;
    ASSERT_TRUE(sound.isOn() && music.isOn() && vibration.isOn());

    AudioManager& audio = *AudioManager::Instance();
    EXPECT_EQ(audio.musicTrack(), AudioManager::ThemeMusic(Game().StageLoaded)) << "the race plays its theme's track";
    EXPECT_TRUE(audio.audioSourceBGM->isPlaying());
    TapOn(music.gameObject());
    EXPECT_FALSE(Game().BGM());
    EXPECT_FALSE(UserData::Load().BGM);
    EXPECT_TRUE(audio.audioSourceBGM->mute());
    EXPECT_FALSE(settings.toggleData[2].toggle->isOn()) << "the settings' music switch follows";
    EXPECT_FALSE(audio.audioSourceSFX->mute()) << "music must not reach the effects";
    EXPECT_TRUE(Game().Vibrate()) << "music must not reach the vibration";
    EXPECT_TRUE(settings.toggleData[1].toggle->isOn());

    ClearPlays();
    TapOn(vibration.gameObject());
    EXPECT_FALSE(Game().Vibrate());
    EXPECT_FALSE(engine->device().vibrationEnabled);
    EXPECT_FALSE(settings.toggleData[1].toggle->isOn());
    EXPECT_TRUE(settings.toggleData[0].toggle->isOn());
    EXPECT_EQ(Plays("Accept"), 1);

    TapOn(sound.gameObject());
    EXPECT_FALSE(Game().Sound());
    EXPECT_FALSE(settings.toggleData[0].toggle->isOn());
    EXPECT_TRUE(AudioManager::Instance()->audioSourceSFX->mute());
    RunReal(0.4);  // real time: the slides run with the game stopped
    EXPECT_FLOAT_EQ(pause->toggleData[2].handle->localPosition().x, -22.5f);
}

TEST_F(UIPauseTest, LosingFocusDuringTheStartCountdownHoldsItUntilTheRaceResumes) {
    ASSERT_TRUE(ReachMenu());
    // StartRace is not used here, because it would set IsGameplay itself; this test needs the
    // start countdown to do that.
    Game().SetTutorial(false);
    Show(UISTATE::INGAME);
    RaceCountdown& count = *UI().uiGameplay->countdown;
    Run(1.2);
    ASSERT_TRUE(count.isCounting());
    EXPECT_EQ(count.label->text, "2");
    UIPause* pause = LoseFocus();
    ASSERT_TRUE(Shown(pause)) << "a pause comes during the countdown too";
    RunReal(3.0);
    EXPECT_EQ(count.label->text, "2") << "and holds it";
    EXPECT_FALSE(Game().IsGameplay);
    TapOn(pause->resume->gameObject());
    // Long enough for the dialog to close, yet the start countdown has had only a fraction of a
    // second to move on from "2".
    RunReal(3.6);  // the dialog's own 3-2-1
    EXPECT_FALSE(Shown(pause));
    EXPECT_FALSE(Game().IsGameplay) << "the start countdown goes on from where it stood";
    Run(2.0);
    EXPECT_TRUE(Game().IsGameplay);
}

TEST_F(UIPauseTest, HomeLeavesTheRaceForTheMenuThroughTheCurtain) {
    StartRace();
    UIPause* pause = LoseFocus();
    ASSERT_TRUE(Shown(pause));
    ClearPlays();
    TapOn(pause->home->gameObject());
    EXPECT_EQ(Plays("Decline"), 1);
    // Time and the race flag change with the tap itself, while the screen follows later, hence the
    // wait of up to ten seconds.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Game().IsGameplay);
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->currState == UISTATE::MENU; }, 10.0));
    Tick(2);
    EXPECT_FALSE(Shown(pause));
    EXPECT_TRUE(UI().mainMenu->activeSelf());
}

}  // namespace

/*
 * Drives the settings and leave dialogs through taps and the back key, starting from the menu, and
 * checks what each action changes. A switch is followed through its outputs: click sound, buzz,
 * knob position, the live setting in Game() and the record read back with UserData::Load(). Other
 * tests cover settings applied at start-up, the closing animations, and quitting with pending
 * writes flushed. ReachMenu has to succeed before any dialog is opened, and Run or Tick must
 * advance the engine before an animated value can be checked.
 */
#include <gtest/gtest.h>

#include "core/UserData.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/host/DesktopHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "screens/MenuFixture.h"
#include "screens/ScreenShakeSwitch.h"
#include "screens/UILeave.h"
#include "screens/UISettings.h"
#include "services/AudioManager.h"
#include "support/TempStore.h"

namespace {

class DialogsTest : public MenuTest {
protected:
    UISettings& OpenSettings() {
        Show(UISTATE::SETTINGS);
        return *UI().uiSettings;
    }
    // True only when the effects, engine and tire sources are all muted. The music source is left
    // out because it has its own switch.
    static bool Muted() {
        AudioManager& audio = *AudioManager::Instance();
        return audio.audioSourceSFX->mute() && audio.audioSourceEngine->mute() && audio.audioSourceTire->mute();
    }
    // Index 0 of toggleData is sound, 1 is vibration and 2 is music. The knob rests at +22.6 when
    // on and at -22.6 when off.
    static float KnobX(const UISettings& s, size_t i) { return s.toggleData[i].handle->localPosition().x; }
    static float BackgroundAlpha(const UISettings& s, size_t i) { return s.toggleData[i].backgroundOn->color.a; }
};

TEST_F(DialogsTest, SoundOffClicksBuzzesSlidesTheKnobThenMutesAndStores) {
    ASSERT_TRUE(ReachMenu());
    UISettings& settings = OpenSettings();
    ClearPlays();
    // The buzz counter keeps running, so the tests compare it with a value taken just before the
    // tap.
    const uint64_t buzzes = Vibrations();
    TapOn(settings.toggleData[0].toggle->gameObject());
    EXPECT_EQ(Plays("Accept"), 1);
    EXPECT_EQ(Vibrations(), buzzes + 1);
    EXPECT_EQ(LastVibration(), 25);
    // No time has been run since the tap helper returned, so muting and storing do not wait for
    // the knob to finish sliding.
    EXPECT_TRUE(Muted());
    EXPECT_FALSE(Game().Sound());
    EXPECT_FALSE(UserData::Load().sound);
    EXPECT_FALSE(AudioManager::Instance()->audioSourceBGM->mute()) << "the music source is left alone";
    // Half-way through the slide, then at rest.
    Run(0.1);
    EXPECT_LT(KnobX(settings, 0), 22.6f);
    EXPECT_GT(KnobX(settings, 0), -22.6f);
    EXPECT_GT(BackgroundAlpha(settings, 0), 0.0f);
    Run(0.3);
    EXPECT_FLOAT_EQ(KnobX(settings, 0), -22.6f);
    EXPECT_FLOAT_EQ(BackgroundAlpha(settings, 0), 0.0f);
}

TEST_F(DialogsTest, TheMusicSwitchMutesOnlyTheMusicAndStoresIt) {
    ASSERT_TRUE(ReachMenu());
    AudioManager& audio = *AudioManager::Instance();
    EXPECT_EQ(audio.musicTrack(), AudioManager::MenuMusic());
    EXPECT_TRUE(audio.audioSourceBGM->isPlaying());
    UISettings& settings = OpenSettings();
    ClearPlays();
    TapOn(settings.toggleData[2].toggle->gameObject());
    EXPECT_EQ(Plays("Accept"), 1);
    EXPECT_TRUE(audio.audioSourceBGM->mute());
    EXPECT_FALSE(Muted()) << "the effects and loops still sound";
    EXPECT_FALSE(Game().BGM());
    EXPECT_FALSE(UserData::Load().BGM);
    // The second tap must undo both effects of the first, the muted source and the stored flag.
    TapOn(settings.toggleData[2].toggle->gameObject());
    EXPECT_FALSE(audio.audioSourceBGM->mute());
    EXPECT_TRUE(UserData::Load().BGM);
}

// The "Screen shake" switch stores its setting in the player record; reopened, the
// dialog shows what is stored.
TEST_F(DialogsTest, ScreenShakeSwitchesOffStoresAndShowsTheStoredState) {
    ASSERT_TRUE(ReachMenu());
    UISettings& settings = OpenSettings();
    ScreenShakeSwitch* shake = settings.gameObject().GetComponentInChildren<ScreenShakeSwitch>();
    ASSERT_NE(shake, nullptr) << "the dialog has the switch";
    EXPECT_TRUE(shake->toggle->isOn()) << "on by default";
    ClearPlays();
    TapOn(shake->toggle->gameObject());
    EXPECT_EQ(Plays("Accept"), 1);
    EXPECT_FALSE(Game().ScreenShake());
    EXPECT_FALSE(UserData::Load().screenShake) << "stored at once";
    Run(0.4);
    EXPECT_FLOAT_EQ(shake->handle->localPosition().x, -UISettings::KNOB_X);
    EXPECT_TRUE(Game().Sound() && Game().Vibrate()) << "the other settings are left alone";

    // The dialog has to be closed while the setting changes, since it is the reopening that must
    // pick up the new value. The shake pointer stays in use afterwards because the same dialog
    // object is shown again.
    Show(UISTATE::MENU);
    Run(0.6);
    Game().SetScreenShake(true);  // changed elsewhere: the dialog follows the record
    OpenSettings();
    Run(0.1);
    EXPECT_TRUE(shake->toggle->isOn());
    // The knob is already at its end after 0.1 s, a time at which the sound switch's knob is still
    // sliding after a tap.
    EXPECT_FLOAT_EQ(shake->handle->localPosition().x, UISettings::KNOB_X);
}

// The buzz of a press is decided by the setting as it was before that press. Switching off
// therefore still buzzes, while switching on stays silent and the next tap, on accept, is the
// first to buzz again.
TEST_F(DialogsTest, VibrationBuzzesOnceWhenSwitchedOffAndNotWhenSwitchedOn) {
    ASSERT_TRUE(ReachMenu());
    UISettings& settings = OpenSettings();
    Toggle& vibration = *settings.toggleData[1].toggle;

    uint64_t buzzes = Vibrations();
    TapOn(vibration.gameObject());
    EXPECT_EQ(Vibrations(), buzzes + 1) << "the last buzz before it goes off";
    EXPECT_FALSE(engine->device().vibrationEnabled);
    EXPECT_FALSE(UserData::Load().vibrate);
    // A new baseline that includes the last buzz; the two sound taps and the tap that switches
    // vibration on must all leave it unchanged.
    buzzes = Vibrations();
    TapOn(settings.toggleData[0].toggle->gameObject());  // any tap: silent now
    TapOn(settings.toggleData[0].toggle->gameObject());
    EXPECT_EQ(Vibrations(), buzzes);

    TapOn(vibration.gameObject());
    EXPECT_EQ(Vibrations(), buzzes) << "no buzz for the press that switches it on";
    EXPECT_TRUE(engine->device().vibrationEnabled);
    TapOn(settings.accept->gameObject());
    EXPECT_EQ(Vibrations(), buzzes + 1);
}

TEST_F(DialogsTest, StoredSettingsApplyAtStartUpWithoutAClick) {
    UserData record;
    record.sound = false;
    record.vibrate = false;
    record.BGM = false;
    // The record must be saved before ReachMenu, because the test is about what start-up reads
    // from it.
    record.Save();
    ASSERT_TRUE(ReachMenu());
    EXPECT_TRUE(Muted());
    AudioManager& audio = *AudioManager::Instance();
    EXPECT_TRUE(audio.audioSourceBGM->mute()) << "stored music off mutes the music";
    EXPECT_EQ(audio.musicTrack(), AudioManager::MenuMusic()) << "which plays on, unheard, to come back in place";
    EXPECT_FALSE(engine->device().vibrationEnabled);
    // No click sound and no buzz shows that the settings were applied directly, not by simulating
    // presses on the switches.
    EXPECT_EQ(Plays("Accept"), 0);
    EXPECT_EQ(Vibrations(), 0u);
    UISettings& settings = OpenSettings();
    Run(0.5);
    for (size_t i : {0u, 1u, 2u}) {
        EXPECT_FALSE(settings.toggleData[i].toggle->isOn());
        EXPECT_FLOAT_EQ(KnobX(settings, i), -22.6f);
        EXPECT_FLOAT_EQ(BackgroundAlpha(settings, i), 0.0f);
    }
}

TEST_F(DialogsTest, TheBackKeyAcceptsSettingsAndCancelsLeaving) {
    ASSERT_TRUE(ReachMenu());
    ScriptedInput finger(engine->input());
    // The order of the cases matters: settings closes back to the menu, and only from there does
    // the back key open the leave dialog.
    const struct {
        UISTATE state;
        const char* clip;
        double closesAfter;
    } cases[] = {{UISTATE::SETTINGS, "Accept", 0.5}, {UISTATE::LEAVE, "Decline", 0.33}};
    for (const auto& c : cases) {
        GameObject& dialog = *(c.state == UISTATE::SETTINGS ? UI().settings : UI().leave);
        if (c.state == UISTATE::LEAVE) {
            finger.Back();  // on the menu: the leave dialog
            Tick(3);
        } else {
            Show(c.state);
        }
        ASSERT_EQ(UI().currState, c.state);
        ASSERT_TRUE(dialog.activeSelf());
        Run(0.5);  // the opening animation
        ClearPlays();
        finger.Back();
        Tick();
        EXPECT_EQ(Plays(c.clip), 1);
        Animator* anim = dialog.GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->currentState(), "Close");
        // The close is bracketed in time. Settings must still be open about 0.4 s after the key
        // and gone by 0.55 s; for the leave dialog the limits are 0.23 s and 0.38 s.
        Run(c.closesAfter - 0.1);
        EXPECT_EQ(UI().currState, c.state) << "closed early";
        Run(0.15);
        EXPECT_EQ(UI().currState, UISTATE::MENU);
        EXPECT_FALSE(dialog.activeSelf());
        EXPECT_TRUE(UI().mainMenu->activeSelf());
    }
}

TEST_F(DialogsTest, ConfirmQuitsWithEverythingFlushed) {
    ASSERT_TRUE(ReachMenu());
    ScriptedInput(engine->input()).Back();
    Tick(3);
    ASSERT_EQ(UI().currState, UISTATE::LEAVE);
    Run(0.5);
    // A purchase flag is written without a flush of its own.
    Game().skinBought[3] = true;
    // This write must come before the tap on confirm, so that finding it committed afterwards
    // proves that quitting flushes pending data.
    Game().SaveSkinBought();
    TapOn(UI().uiLeave->confirm->gameObject());
    EXPECT_TRUE(engine->device().quitRequested());
    EXPECT_EQ(ReadCommitted(folder.File("settings.db"), "SaveSkinBought3"), "1");
    // The host's loop ends after the frame it is in, with a clean exit code.
    LaunchOptions options;
    options.headless = true;
    // 600 frames is only an upper limit; the quit already requested on this engine has to end the
    // loop long before.
    options.frames = 600;
    DesktopHost host(*engine, options);
    ASSERT_TRUE(host.Open());
    // Taken after Open, so that only frames made by Run are counted.
    const uint64_t frames = engine->clock().frameCount;
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(engine->clock().frameCount, frames + 1);
}

}  // namespace

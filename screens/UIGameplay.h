#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TransformRef.h"
#include "race/RaceDisplay.h"

class Button;
class Image;
class RaceCountdown;
class RectTransform;
class TextLabel;

/// The in-race display: placing, level, progress towards the finish, landing-streak
/// messages, the coin popup, the tutorial overlay and the home button. At the
/// finish line it runs the launch gauge: the needle swings while the game runs in
/// slow motion, and a tap stops it; where it stops decides how hard the car is
/// launched (see LaunchBands.h). Without a tap the gauge closes itself after one
/// second of game time with the weakest launch.
class UIGameplay : public Component, public RaceDisplay {
public:
    // Set in the screen template.
    /// The placing, e.g. "9TH".
    Ref<TextLabel> position;
    /// The level number.
    Ref<TextLabel> level;
    /// The landing-streak message; hidden when idle.
    Ref<TextLabel> streak;
    Ref<Button> closeTutorial;
    /// Leaves the race; the finish line hides it, EnableUI shows it again.
    Ref<Button> home;
    /// Race progress, 0 to 1.
    Ref<Image> fill;
    /// The gauge panel.
    Ref<GameObject> multiplier;
    /// The gauge needle; its parent object is the gauge face.
    TransformRef<RectTransform> needle;
    /// The tutorial overlay.
    Ref<GameObject> tutorial;
    /// The coin popup that scales in and out.
    Ref<GameObject> coinObj;
    /// The text inside the coin popup.
    Ref<TextLabel> coin;
    /// The 3-2-1-GO at the start; without one the race starts at once.
    Ref<RaceCountdown> countdown;
    /// The gauge's title: "TAP TO LAUNCH!", or "LIFT, THEN TAP" while a finger is
    /// still down from the race (the needle stops only on a new tap).
    Ref<TextLabel> tapTitle;

    static constexpr const char* kTapText = "TAP TO LAUNCH!";
    static constexpr const char* kLiftText = "LIFT, THEN TAP";

    void Awake() override;
    void Update() override;

    /// Resets the display for a new race (each time the race screen is shown).
    void EnableUI();
    /// Shows the placing, 1 to 9.
    void UpdatePosition(int position) override;
    /// Takes the placing off the screen (the car is wrecked); the next race shows it again.
    void HidePlacing() override;
    /// Shows the message of a landing streak of `count` jumps.
    void Streak(int count) override;
    /// Counts a picked coin worth `value` in the popup.
    void GetCoin(int value) override;
    /// Starts the gauge and hides the home button.
    void FinishLineCrossed() override;
    /// Starts the gauge; called at the finish line after the slow motion starts.
    void EnableMultiplier();
    /// Grows the gauge panel a little, then shrinks it away (real time).
    void DisableMultiplier();
    /// Stops the needle and asks the level to launch the car by where it stopped.
    void StopSpeedBar();
    void Home();
    void CloseTutorial();
    /// Lets the race begin: through the countdown when the screen has one.
    void StartRace();

    /// The streak message for a count; counts above 6, and 0 or below, read as 6.
    static const char* StreakText(int count);

    /// The gauge is live: the needle swings and a tap stops it.
    bool isTimerRunning() const { return isTimer; }
    /// Coins counted in the popup since it last closed.
    int coinsInPopup() const { return currCoin; }
    /// The gauge waits for the finger held over the line to be lifted.
    bool waitsForLift() const { return liftFirst_; }
    /// The race's progress as the bar shows it, 0..1.
    float progress() const { return progress_; }

    /// The launches this display asked for, for checks and debugging.
    struct LaunchRecord {
        /// Launch value of the latest launch (1 strongest .. 4 weakest); 0 before any.
        int value = 0;
        int count = 0;
    };
    const LaunchRecord& launches() const { return launches_; }

private:
    /// Ends the slow motion: normal speed and physics step again.
    static void RestoreNormalSpeed();
    void Launch(int value);
    /// The gauge face: the needle's parent object.
    GameObject* GaugeFace() const;
    /// Shows or hides the buttons that leave the race view (home, pause).
    void ShowRaceButtons(bool shown);
    /// Where the player stands between the start and the finish, 0..1; inside the
    /// shortcut piece, between the places of the entry and the exit portal on the stage.
    float RaceProgress() const;
    void UpdateProgress();
    /// The gauge's title for a finger still down (`lift`) or for the tap.
    void ShowTapTitle(bool lift);

    bool isTimer = false;
    /// Seconds of game time the gauge has been live.
    float timer = 0.0f;
    int currCoin = 0;
    LaunchRecord launches_;
    bool liftFirst_ = false;
    float progress_ = 0.0f;
};

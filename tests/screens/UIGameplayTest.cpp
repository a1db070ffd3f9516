/*
 * Checks the race display: countdown, tutorial, coin popup, streak messages, placing, progress bar
 * and the launch gauge after the finish. EnableUI resets the display and starts the countdown, and
 * IsGameplay turns true only when that ends. EnableMultiplier raises the gauge, which ends by a
 * tap or by its timer, and either way adds one launch. Two clocks matter: the countdown and the
 * gauge's timer follow game time, which runs at a fifth of its speed after the finish, while the
 * needle and the punch follow real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIPointerRouter.h"
#include "race/LaunchBands.h"
#include "race/LevelController.h"
#include "screens/RaceCountdown.h"
#include "screens/ScreenFixture.h"
#include "screens/UIGameplay.h"

namespace {

/// The race display on its real template, a race in progress (tutorial done).
class UIGameplayTest : public ScreenFixture {
protected:
    void SetUp() override {
        // Has to come before EnableUI, which otherwise waits for the tutorial to be closed and
        // never reaches the countdown.
        game->SetTutorial(false);
        // Set by hand, because the fixture stops the screen manager's routines and no switch is
        // run.
        screens->currState = UISTATE::INGAME;
        display = Load<UIGameplay>("Gameplay");
        ASSERT_NE(display, nullptr);
        display->EnableUI();
        Run(kCountdown);
        ASSERT_TRUE(game->IsGameplay);
    }
    /// A new race, past its countdown.
    void Restart() {
        Time::SetTimeScale(1.0f);  // as the screen manager does on showing the race
        display->EnableUI();
        Run(kCountdown);
    }
    /// The start countdown, "3" to "GO!", and a frame to spare.
    static constexpr double kCountdown = 3 * RaceCountdown::STEP_SECONDS + 0.05;
    /// What the finish line does: slow motion, then the gauge.
    void CrossFinish() {
        // The fixed step shrinks with the time scale, 0.02 x 0.2 = 0.004, so physics steps keep
        // their rate in real time. Both values must be restored together when the gauge ends.
        Time::SetTimeScale(0.2f);
        Time::SetFixedDeltaTime(0.004f);
        display->EnableMultiplier();
    }
    // The needle's parent, which is hidden when the timer runs out; the panel around it is
    // display->multiplier.
    GameObject& Face() const { return display->needle->parent()->gameObject(); }
    void SetNeedle(float signedDegrees) { display->needle->SetLocalEulerAngles({0.0f, 0.0f, signedDegrees}); }
    // Reads the angle in signed degrees, so it can be compared with the stops at -50 and 50.
    float NeedleSigned() const { return launch_bands::Signed(display->needle->localEulerAngles().z); }

    UIGameplay* display = nullptr;
};

// Launch values run from 1 to 4, and 4 is the weakest.
TEST_F(UIGameplayTest, WithoutATapTheGaugeGivesTheWeakestLaunchAfterOneSecondOfGameTime) {
    CrossFinish();
    Run(4.9);  // 0.98 s of game time
    EXPECT_TRUE(display->isTimerRunning());
    EXPECT_TRUE(Face().activeInHierarchy());
    EXPECT_EQ(display->launches().count, 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);

    // 5.1 s of real time at 0.2 make 1.02 s of game time, just past the limit.
    Run(0.2);
    EXPECT_FALSE(display->isTimerRunning());
    EXPECT_FALSE(Face().activeSelf());
    EXPECT_EQ(display->launches().count, 1);
    EXPECT_EQ(display->launches().value, 4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    // The face is gone: a tap now does nothing.
    QueueTap();
    Run(0.1);
    EXPECT_EQ(display->launches().count, 1);
}

TEST_F(UIGameplayTest, TapsBeforeTheGaugeOrInTheFrameItRunsOutAreIgnored) {
    // With no gauge up, this tap must be neither counted nor kept for the gauge that comes later.
    QueueTap();
    Run(0.1);
    EXPECT_EQ(display->launches().count, 0);

    CrossFinish();
    Run(4.9);
    // One long frame carries both the timer's end and a tap: the timer wins.
    QueueTap();
    // Adds 0.5 x 0.2 = 0.1 s of game time to 0.98. A single launch shows that the tap was not
    // counted on top of the timer's.
    engine.Tick(0.5);
    EXPECT_EQ(display->launches().count, 1);
    EXPECT_EQ(display->launches().value, 4);
}

TEST_F(UIGameplayTest, WhileTheGaugeIsUpATapAnywhereIsTheGaugesEvenOnTheCornerButtons) {
    Transform* pause = display->transform().Find("Pause");
    ASSERT_NE(pause, nullptr);
    const Vec2 corner = canvas->CanvasToScreen(RectTransform::On(pause->gameObject()).RectInCanvas().center());
    EXPECT_EQ(UIPointerRouter::RaycastAt(corner).handler, pause->gameObject().GetComponent<Button>());

    CrossFinish();
    Run(0.2);
    // The same point that hit the pause button now finds no handler, so the press is left for the
    // gauge.
    EXPECT_EQ(UIPointerRouter::RaycastAt(corner).handler, nullptr);
    finger.PressAt(corner.x, corner.y);
    finger.ReleaseAt(corner.x, corner.y);
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(display->launches().count, 1);
}

TEST_F(UIGameplayTest, TheNeedleSweepsOnceASecondOfRealTimeBetweenTheStops) {
    // The needle rests at its left stop before the gauge comes up.
    EXPECT_FLOAT_EQ(NeedleSigned(), -50.0f);
    CrossFinish();
    // Half a sweep: 100 degrees per real second from -50 reaches 0. The whole test covers 1.5 s of
    // real time, only 0.3 s of game time, so the timer cannot end it.
    Run(0.5, 0.05);
    EXPECT_NEAR(NeedleSigned(), 0.0f, 1.0f);
    Run(0.5, 0.05);
    EXPECT_NEAR(NeedleSigned(), 50.0f, 1.0f);
    Run(0.5, 0.05);
    EXPECT_NEAR(NeedleSigned(), 0.0f, 1.0f);
}

TEST_F(UIGameplayTest, ATapLaunchesByTheBandUnderTheNeedleIncludingTheExactEdges) {
    struct Case {
        float signedDegrees;
        int value;
    };
    // The edges named by the rules, and a point inside every band.
    const Case cases[] = {{35, 1}, {-7, 1}, {5, 1}, {18, 1}, {-20, 1}, {-37, 1}, {0, 1},
                          {10, 2}, {-12, 2}, {25, 4}, {-30, 4}, {45, 3}, {-45, 3}};
    for (const Case& c : cases) {
        // A launch ends the gauge, so each case needs a new race and a new finish.
        Restart();
        CrossFinish();
        Run(0.1);
        // Overrides the sweep just before the tap. The launch is judged by the needle as it
        // stands, before it moves on in that frame; otherwise an exact edge such as 18 would be
        // missed.
        SetNeedle(c.signedDegrees);
        QueueTap();
        engine.Tick(1.0 / 60.0);
        // An exact edge gives 1 whatever lies beside it: 10 gives 2 and 25 gives 4, yet 18 between
        // them gives 1.
        EXPECT_EQ(display->launches().value, c.value) << c.signedDegrees << " degrees";
        EXPECT_FALSE(display->isTimerRunning());
        // The needle stays where it stopped.
        Run(0.2);
        EXPECT_NEAR(NeedleSigned(), c.signedDegrees, 0.01f);
    }
}

TEST_F(UIGameplayTest, AfterATapTheGaugePunchesInRealTimeThenNormalSpeedReturnsAndThePanelShrinksAway) {
    CrossFinish();
    Run(0.3);
    QueueTap();
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(display->launches().count, 1);
    Run(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);  // the punch takes 0.3 s of real time
    // About 0.35 s after the tap, so the 0.3 s punch is over and both time settings are back.
    Run(0.15);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Run(0.7);
    EXPECT_NEAR(display->multiplier->transform().localScale().x, 0.0f, 1e-3f);
}

TEST_F(UIGameplayTest, AGaugeThatRanOutIsBackForTheNextRace) {
    CrossFinish();
    // 5.2 x 0.2 = 1.04 s of game time, so the timer has ended this gauge and hidden its face.
    Run(5.2);
    ASSERT_FALSE(Face().activeSelf());

    Restart();
    // EnableUI hides the whole panel, while the face inside it must be switched on again for the
    // next finish.
    EXPECT_FALSE(display->multiplier->activeSelf());
    CrossFinish();
    EXPECT_TRUE(Face().activeInHierarchy());
    Run(0.2);
    QueueTap();
    engine.Tick(1.0 / 60.0);
    // The launch count runs on across races: one from the timer, one from this tap.
    EXPECT_EQ(display->launches().count, 2);
}

TEST_F(UIGameplayTest, StreakMessagesCapAtSixAndRiseThenFade) {
    // The number is capped at 6, and a count of 0 is shown as 6 as well.
    const std::pair<int, const char*> cases[] = {
        {0, "<color=#ffea00>X6</color> Incredible"}, {1, "<color=#ffea00>X1</color> GOOD"},
        {2, "<color=#ffea00>X2</color> Great"},      {5, "<color=#ffea00>X5</color> Incredible"},
        {6, "<color=#ffea00>X6</color> Incredible"}, {7, "<color=#ffea00>X6</color> Incredible"}};
    for (const auto& [count, text] : cases) {
        display->Streak(count);
        EXPECT_EQ(display->streak->text, text) << count;
    }
    RectTransform& rect = display->streak->rectTransform();
    // The message starts at -70, passes 20 after about a second, and settles at 0 as it fades out
    // and is hidden.
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, -70.0f);
    Run(0.1);
    EXPECT_TRUE(display->streak->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(display->streak->color.a, 1.0f);
    Run(0.9);
    EXPECT_NEAR(rect.anchoredPosition().y, 20.0f, 2.0f);
    Run(0.6);
    EXPECT_NEAR(rect.anchoredPosition().y, 0.0f, 0.5f);
    EXPECT_FALSE(display->streak->gameObject().activeSelf());

    // A new streak while one is fading starts it over, fully visible.
    display->Streak(2);
    // Late enough to be in the fade, so a leftover fade would show in the colour or the height
    // checked below.
    Run(1.2);
    display->Streak(3);
    Run(0.05);
    EXPECT_FLOAT_EQ(display->streak->color.a, 1.0f);
    EXPECT_LT(rect.anchoredPosition().y, -60.0f);
}

TEST_F(UIGameplayTest, TwoCoinsAFewTenthsApartCountTogetherAndThePopupClosesAfterTheLast) {
    Transform& popup = display->coinObj->transform();
    EXPECT_FLOAT_EQ(popup.localScale().x, 0.0f);
    display->GetCoin(20);
    EXPECT_EQ(display->coin->text, "+20");
    Run(0.3);
    // Fully open is a scale of 0.6, not 1.
    EXPECT_NEAR(popup.localScale().x, 0.6f, 1e-3f);

    display->GetCoin(20);
    EXPECT_EQ(display->coin->text, "+40");
    float largest = 0.0f;
    // The punch is brief, so its peak is picked out over 12 frames and not read at one moment.
    for (int frame = 0; frame < 12; ++frame) {
        engine.Tick(1.0 / 60.0);
        largest = std::max(largest, popup.localScale().x);
    }
    EXPECT_GT(largest, 0.65f);  // the punch
    // Now 0.95 s after the first coin but only 0.65 s after the second.
    Run(0.45);
    // The first coin's close (due 0.9 s after it) was called off.
    EXPECT_NEAR(popup.localScale().x, 0.6f, 1e-3f);
    EXPECT_EQ(display->coinsInPopup(), 40);
    Run(0.3);
    EXPECT_NEAR(popup.localScale().x, 0.0f, 1e-3f);
    // Closing also clears the running sum, so the next coin starts again at +20.
    EXPECT_EQ(display->coinsInPopup(), 0);

    display->GetCoin(20);
    EXPECT_EQ(display->coin->text, "+20");
}

TEST_F(UIGameplayTest, PlacingLabels) {
    // The ending depends on the number itself: 1, 2 and 3 have their own, and 0 takes the ending
    // of 1.
    const std::pair<int, const char*> cases[] = {{0, "0ST"}, {1, "1ST"}, {2, "2ND"},   {3, "3RD"},
                                                 {4, "4TH"}, {9, "9TH"}, {12, "12TH"}};
    for (const auto& [placing, text] : cases) {
        display->UpdatePosition(placing);
        EXPECT_EQ(display->position->text, text) << placing;
    }
}

TEST_F(UIGameplayTest, EnableUIStartsTheRaceAfreshAndTheProgressFollowsThePlayer) {
    game->SetLevel(7);
    display->UpdatePosition(2);
    display->GetCoin(20);
    display->Streak(3);
    // Spoils one more thing that EnableUI has to put right, along with the placing, popup, streak
    // and gauge.
    display->home->gameObject().SetActive(false);
    CrossFinish();
    Run(0.1);
    display->EnableUI();
    EXPECT_EQ(display->position->text, "9TH");
    EXPECT_EQ(display->level->text, "7");
    EXPECT_FLOAT_EQ(display->coinObj->transform().localScale().x, 0.0f);
    EXPECT_FALSE(display->streak->gameObject().activeSelf());
    EXPECT_FALSE(display->multiplier->activeSelf());
    EXPECT_FALSE(display->isTimerRunning());
    EXPECT_TRUE(display->home->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(NeedleSigned(), -50.0f);
    EXPECT_FALSE(game->IsGameplay) << "the cars wait for the countdown";
    Time::SetTimeScale(1.0f);  // as the screen manager does on showing the race
    Run(kCountdown);
    EXPECT_TRUE(game->IsGameplay);

    GameObject& stage = GameObject::Create("Stage");
    GameObject& finishLine = GameObject::Create("FinishLine", &stage.transform());
    // The low y and the car's x of 3 must not count: progress is taken along z, here out of 200.
    finishLine.transform().SetPosition({0, -40, 200});
    auto& controller = stage.AddComponent<LevelController>();
    controller.finishLine = &finishLine.transform();
    GameObject& car = GameObject::Create("Player");
    game->LevelController = &controller;
    game->Player = &car.transform();

    car.transform().SetPosition({3, 0, 50});
    Run(0.05);
    // 50 / 200 = 0.25. Further down, 260 / 200 is held at 1.
    EXPECT_FLOAT_EQ(display->fill->fillAmount(), 0.25f);
    car.transform().SetPosition({3, 0, 260});
    Run(0.05);
    EXPECT_FLOAT_EQ(display->fill->fillAmount(), 1.0f);
    // Once the race is over the display stands still.
    game->IsGameplay = false;
    // Would read 0.5 if the bar still followed the car.
    car.transform().SetPosition({3, 0, 100});
    Run(0.05);
    EXPECT_FLOAT_EQ(display->fill->fillAmount(), 1.0f);
}

TEST_F(UIGameplayTest, TheFirstRaceWaitsForTheTutorialToBeClosed) {
    // The fixture switched the tutorial off, so it is put back on before the display is started
    // again.
    game->SetTutorial(true);
    display->EnableUI();
    EXPECT_FALSE(game->IsGameplay);
    ASSERT_TRUE(display->tutorial->activeInHierarchy());
    Run(1.0);
    EXPECT_FALSE(game->IsGameplay);

    TapOn(display->closeTutorial->gameObject());
    EXPECT_FALSE(display->tutorial->activeSelf());
    EXPECT_FALSE(game->Tutorial());
    EXPECT_FALSE(UserData::Load().tutorial);  // stored
    EXPECT_FALSE(game->IsGameplay) << "closing the tutorial starts the countdown";
    Run(kCountdown);
    EXPECT_TRUE(game->IsGameplay);

    // The second race skips the tutorial and goes straight to the countdown, because closing it
    // cleared the flag.
    display->EnableUI();
    EXPECT_FALSE(display->tutorial->activeSelf());
    Run(kCountdown);
    EXPECT_TRUE(game->IsGameplay);
}

TEST_F(UIGameplayTest, TheCountdownHoldsTheCarsInGameTimeAndLetsThemGoOnGo) {
    // Gives an empty text when the countdown's holder is hidden, so one comparison covers both the
    // text and whether it can be seen.
    const auto shown = [this] {
        RaceCountdown& count = *display->countdown;
        return count.holder->activeInHierarchy() ? count.label->text : std::string();
    };
    display->EnableUI();
    EXPECT_FALSE(game->IsGameplay);
    EXPECT_EQ(shown(), "3");
    Run(1.05);
    EXPECT_EQ(shown(), "2");
    // A pause (game time stopped) holds the count where it is.
    Time::SetTimeScale(0.0f);
    Run(5.0);
    EXPECT_EQ(shown(), "2");
    EXPECT_FALSE(game->IsGameplay);
    Time::SetTimeScale(1.0f);
    // Game time has now reached 2.05 s; the five paused seconds added nothing.
    Run(1.0);
    EXPECT_EQ(shown(), "1");
    EXPECT_FALSE(game->IsGameplay);
    Run(1.1);
    EXPECT_EQ(shown(), "GO!");
    EXPECT_TRUE(game->IsGameplay);
    Run(1.0);
    EXPECT_EQ(shown(), "") << "GO! fades away";

    // Left during the count (the curtain closes over the race): nobody starts.
    display->EnableUI();
    // Leaves the count before GO. The next second takes it past the three steps, so cars that
    // still started would be seen.
    Run(2.5);
    screens->transition->SetActive(true);
    Run(1.0);
    EXPECT_FALSE(game->IsGameplay);
    EXPECT_EQ(shown(), "");
}

TEST_F(UIGameplayTest, HomeRestoresNormalSpeedAndVibrates) {
    CrossFinish();
    // Stands for a panel caught half-way through shrinking; Home has to bring it back to full
    // size.
    display->multiplier->transform().SetLocalScale(Vec3(0.3f));
    display->Home();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(display->multiplier->transform().localScale().x, 1.0f);
    ASSERT_FALSE(engine.device().vibrations().empty());
    EXPECT_EQ(engine.device().vibrations().back(), 25);
}

}  // namespace

/*
 * Checks the curtain between two stages and the text of the loading screen. StartTransition closes
 * the curtain, swaps the stage behind it, holds briefly and opens again, on the menu or on a new
 * race depending on its second argument. The tests step frame by frame or wait for the transition
 * object to hide itself, which marks the end of a run.
 */
#include "platform/data/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "screens/UILoading.h"
#include "screens/UITransition.h"
#include "support/GameFixture.h"

namespace {

// Brings the game to the menu and keeps pointers to the two curtain halves.
class TransitionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(ReachMenu());
        ASSERT_TRUE(UI().uiTransition);
        top = UI().uiTransition->top.Get();
        bot = UI().uiTransition->bot.Get();
        // The tests follow both pointers without further checks.
        ASSERT_TRUE(top && bot);
    }
    RectTransform* top = nullptr;
    RectTransform* bot = nullptr;
};

TEST_F(TransitionTest, TheCurtainClosesBeforeTheOldStageGoesAndOpensOnTheMenu) {
    UI().UIState(UISTATE::INGAME, 0.0f);
    Tick(2);
    // Turns false once the stage is destroyed, which is how the loop below sees it go.
    Ref<GameObject> oldStage = Game().environment;
    ASSERT_TRUE(oldStage);
    EXPECT_EQ(top->anchoredPosition().y, UITransition::kOpenY);

    UI().StartTransition(0.0f, false);
    EXPECT_TRUE(UI().transition->activeSelf());
    bool sawOpening = false;
    double seconds = 0.0;
    // The limit of three seconds ends the test if the curtain never hides; otherwise the loop
    // variable ends as the measured length of the run.
    for (; seconds < 3.0 && UI().transition->activeSelf(); seconds += 1.0 / 60.0) {
        // Sampled before the frame, so the checks below run only in the one frame where the stage
        // goes. A stage merely marked for destruction counts as gone.
        const bool stageWasThere = static_cast<bool>(oldStage);
        Tick();
        if (stageWasThere && (!oldStage || oldStage->isMarkedForDestroy())) {
            EXPECT_EQ(top->anchoredPosition().y, UITransition::kClosedY) << "at " << seconds << " s";
            EXPECT_EQ(bot->anchoredPosition().y, -UITransition::kClosedY);
            EXPECT_TRUE(UI().gameplay->activeSelf()) << "the race is still behind the curtain";
        }
        // The top half is also above its closed position while closing, so the old stage must be
        // gone before the movement counts as opening. The flag keeps the checks to the first such
        // frame.
        if (!sawOpening && top->anchoredPosition().y > UITransition::kClosedY + 1.0f && !oldStage) {
            sawOpening = true;
            EXPECT_TRUE(UI().mainMenu->activeSelf()) << "the menu is up when the curtain opens";
            EXPECT_EQ(UI().currState, UISTATE::MENU);
        }
    }
    EXPECT_FALSE(oldStage);
    EXPECT_TRUE(sawOpening);
    EXPECT_FALSE(UI().transition->activeSelf()) << "hidden once open";
    // The curtain phases add up to 0.8 s; the tolerance leaves room for the level load.
    EXPECT_NEAR(seconds, 0.4 + 0.1 + 0.3, 0.15) << "close, the level load, hold, open";
    EXPECT_TRUE(Game().environment);
    EXPECT_FALSE(Game().IsGameplay);
}

TEST_F(TransitionTest, ARetryStartsTheRaceAgainAndASecondRequestIsIgnored) {
    Game().SetTutorial(false);  // a retry comes after a first race
    UI().StartTransition(0.0f, true);
    // Five frames, so the first run is under way but has not ended when the second request comes.
    Tick(5);
    UI().StartTransition(0.0f, false);  // a second tap while the curtain runs
    ASSERT_TRUE(RunUntil([this] { return !UI().transition->activeSelf(); }, 3.0));
    EXPECT_EQ(UI().currState, UISTATE::INGAME);
    EXPECT_TRUE(UI().gameplay->activeSelf());
    // The race counts down once the curtain is open, then starts.
    EXPECT_FALSE(Game().IsGameplay);
    // 190 frames are about 3.17 s, just over the three countdown steps.
    Tick(190);
    EXPECT_TRUE(Game().IsGameplay);
    EXPECT_EQ(UI().currState, UISTATE::INGAME) << "no second curtain ran";
}

TEST_F(TransitionTest, TheLoadingTextShowsDotsOrThePercentOfTheBar) {
    auto screenTemplate = Resources::Load<Template>("Prefabs/UI/Loading");
    ASSERT_TRUE(screenTemplate);
    for (bool percent : {false, true}) {
        SCOPED_TRACE(percent);
        // Created inactive, so that isPercent is set before the screen starts and picks its kind
        // of text.
        GameObject* screen = screenTemplate->Instantiate(UI().canvas.Get(), false);
        ASSERT_TRUE(screen);
        UILoading& loading = *screen->GetComponent<UILoading>();
        loading.isPercent = percent;
        screen->SetActive(true);
        TextLabel& text = *loading.loading;
        if (!percent) {
            // A new text every 0.75 s; after three dots it begins again with none.
            for (const char* expected : {"Loading", "Loading.", "Loading..", "Loading...", "Loading"}) {
                EXPECT_EQ(text.text, expected);
                Tick(45);  // 0.75 s
            }
            continue;
        }
        // The percentage is cut, not rounded: 0.456 reads 45%.
        loading.loadingBar->SetValue(0.456f);
        Tick(8);
        EXPECT_EQ(text.text, "LOADING...45%");
        // A step that takes the bar past its end leaves it full.
        loading.AddLoadingBar(0.7f);
        // 0.456 + 0.7 would be 1.156; the bar stops at 1.
        Tick(30);
        EXPECT_EQ(loading.loadingBar->value(), 1.0f);
        EXPECT_EQ(text.text, "LOADING...100%");
    }
}

}  // namespace

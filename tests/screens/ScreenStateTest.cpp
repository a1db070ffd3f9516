/*
 * Checks how the screen manager of a fully started game moves between states. UIState only books a
 * switch: it raises the blocker at once, and a later frame changes the screens and currState. The
 * tests therefore tick between a request and its checks. The Back key uses the same path, with its
 * target chosen by the current state, and is ignored while a switch is pending.
 */
#include "platform/scene/Input.h"
#include "screens/UIGameplay.h"
#include "support/GameFixture.h"

namespace {

// Starts every test from the menu of a running game, with short helpers for the blocker, the Back
// key and the vibration log.
class ScreenStateTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on the
        // menu being up.
        ASSERT_TRUE(ReachMenu());
    }
    bool Blocked() const { return UI().raycast->activeSelf(); }
    // Only queues the key; it is acted on in a later Tick.
    void Back() { engine->input().QueueBack(); }
    size_t Vibrations() const { return engine->device().vibrations().size(); }
};

TEST_F(ScreenStateTest, ASwitchAppliesOnALaterFrameWithTheBlockerUpMeanwhile) {
    // Even a delay of zero does not switch inside the call, as the checks before the Tick show.
    UI().UIState(UISTATE::INGAME, 0.0f);
    EXPECT_TRUE(Blocked());
    EXPECT_FALSE(UI().gameplay->activeSelf());
    EXPECT_EQ(UI().currState, UISTATE::MENU);
    Tick();
    EXPECT_TRUE(UI().gameplay->activeSelf());
    EXPECT_FALSE(UI().mainMenu->activeSelf());
    EXPECT_EQ(UI().currState, UISTATE::INGAME);
    EXPECT_FALSE(Blocked());
}

TEST_F(ScreenStateTest, TwoSwitchesApplyInTheOrderOfTheirDeadlines) {
    // The first request has the later deadline. Were requests run in calling order, SHOP would
    // come first.
    UI().UIState(UISTATE::SHOP, 0.5f);
    UI().UIState(UISTATE::SETTINGS, 0.1f);
    Tick(9);  // 0.15 s
    EXPECT_EQ(UI().currState, UISTATE::SETTINGS);
    EXPECT_TRUE(UI().settings->activeSelf());
    EXPECT_FALSE(UI().shop->activeSelf());
    // The blocker is a plain on/off flag and not a count of pending switches, so it is down while
    // SHOP is still waiting.
    EXPECT_FALSE(Blocked()) << "the first switch to apply drops the blocker";
    Tick(24);  // 0.55 s
    EXPECT_EQ(UI().currState, UISTATE::SHOP);
    EXPECT_TRUE(UI().shop->activeSelf());
}

TEST_F(ScreenStateTest, EachStateShowsItsScreensAndRestoresTheTimeScale) {
    // The screens are given as pointers to members, so the table can name fields of the manager
    // without holding an instance.
    struct Case {
        UISTATE state;
        Ref<GameObject> UIManager::*shown;
        Ref<GameObject> UIManager::*hidden;
        bool resetsTime;
    };
    // The order of the rows matters, because each switch starts from the screens the previous one
    // left. MENU appears three times, to be entered from LOSE, SHOP and LEAVE.
    const Case cases[] = {
        {UISTATE::INGAME, &UIManager::gameplay, &UIManager::mainMenu, true},
        {UISTATE::WIN, &UIManager::win, &UIManager::gameplay, true},
        {UISTATE::LEADERBOARD, &UIManager::leaderboard, &UIManager::win, false},
        {UISTATE::LOSE, &UIManager::lose, &UIManager::gameplay, true},
        {UISTATE::MENU, &UIManager::mainMenu, &UIManager::lose, false},
        {UISTATE::SHOP, &UIManager::shop, &UIManager::leave, false},
        {UISTATE::MENU, &UIManager::mainMenu, &UIManager::shop, false},
        {UISTATE::LEAVE, &UIManager::leave, &UIManager::shop, false},
        {UISTATE::MENU, &UIManager::mainMenu, &UIManager::leave, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Set again for each row, so that a state that restores normal speed can be told from one
        // that leaves 0.2 alone.
        Time::SetTimeScale(0.2f);
        UI().UIState(c.state, 0.0f);
        Tick();
        EXPECT_EQ(UI().currState, c.state);
        EXPECT_TRUE((UI().*c.shown)->activeSelf());
        EXPECT_FALSE((UI().*c.hidden)->activeSelf());
        EXPECT_EQ(Time::timeScale(), c.resetsTime ? 1.0f : 0.2f);
    }
    EXPECT_TRUE(UI().mainMenu->activeSelf()) << "an overlay leaves the menu up";
    // A value outside the table's states: currState takes it, but the screens stay as they were.
    UI().UIState(static_cast<UISTATE>(42), 0.0f);
    Tick();
    EXPECT_EQ(static_cast<int>(UI().currState), 42) << "an unknown state is kept without changing a screen";
    EXPECT_TRUE(UI().mainMenu->activeSelf());
}

TEST_F(ScreenStateTest, TheBackKeyFollowsTheState) {
    // Menu: a 25 ms vibration and the leave dialog.
    Back();
    // The vibration comes in the frame that reads the key; the dialog needs one more frame,
    // because it goes through a booked switch.
    Tick();
    ASSERT_EQ(Vibrations(), 1u);
    EXPECT_EQ(engine->device().vibrations().back(), 25);
    Tick();
    EXPECT_EQ(UI().currState, UISTATE::LEAVE);
    EXPECT_TRUE(UI().leave->activeSelf());
    // Leave: cancel, back to the menu.
    Back();
    // Waits for the state with a limit of one second and not for a fixed frame, as closing a
    // dialog may take its own delay.
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->currState == UISTATE::MENU; }, 1.0));
    EXPECT_FALSE(UI().leave->activeSelf());
    // Settings: accept, back to the menu.
    UI().UIState(UISTATE::SETTINGS, 0.0f);
    Tick(2);
    Back();
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->currState == UISTATE::MENU; }, 1.0));
    EXPECT_FALSE(UI().settings->activeSelf());
    // In the race, and while a switch is pending, Back does nothing.
    UI().UIState(UISTATE::INGAME, 0.0f);
    Tick(2);
    // Earlier presses may have vibrated too, so only the change from this count matters.
    const size_t before = Vibrations();
    Back();
    Tick(30);
    EXPECT_EQ(UI().currState, UISTATE::INGAME);
    // The deadline is 30 frames away and Back is pressed after two, while the switch is pending.
    // The 40 frames that follow carry the test past the deadline, where a remembered key press
    // would open the leave dialog.
    UI().UIState(UISTATE::MENU, 0.5f);
    Tick(2);
    Back();
    Tick(40);
    EXPECT_EQ(UI().currState, UISTATE::MENU);
    EXPECT_FALSE(UI().leave->activeSelf());
    EXPECT_EQ(Vibrations(), before);
}

TEST_F(ScreenStateTest, TheBlockerAndTheTutorialShowOnRequest) {
    UI().RaycastTarget(true);
    EXPECT_TRUE(Blocked());
    UI().RaycastTarget(false);
    EXPECT_FALSE(Blocked());
    UI().SetActiveTutorial(false);
    EXPECT_FALSE(UI().tutorial->activeSelf());
    UI().SetActiveTutorial(true);
    EXPECT_TRUE(UI().tutorial->activeSelf());
    // The request works one way: false changes nothing, whether the tutorial is hidden, as above,
    // or shown, as here.
    UI().SetActiveTutorial(false);
    EXPECT_TRUE(UI().tutorial->activeSelf()) << "false does not hide it";
}

}  // namespace

#include "support/GameFixture.h"

#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "screens/UIGameplay.h"
#include "screens/UIWin.h"

namespace {

// The finish routine on the started game: reward, screen switch, level advance.
class FinishGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(ReachMenu());
    }
    /// A race in progress with these tallies.
    void Race(int coins, int rank, float multiplier) {
        Game().IsGameplay = true;
        Game().TempMoney = coins;
        Game().TempRank = rank;
        Game().TempMultiplier = multiplier;
    }
};

TEST_F(FinishGameTest, TheRewardAddsThePlacingBonusThenMultipliesTruncating) {
    struct Case {
        int coins, rank;
        float multiplier;
        int reward;
    };
    const Case cases[] = {{37, 2, 2.5f, 280}, {37, 4, 1.5f, 55}, {0, 1, 1.0f, 100},
                          {10, 3, 1.5f, 90},  {20, 9, 1.0f, 20}, {1, 4, 0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, placing " << c.rank << ", x" << c.multiplier);
        Race(c.coins, c.rank, c.multiplier);
        Game().FinishGame(true, 0.0f);
        EXPECT_EQ(Game().TempMoney, c.reward);
        EXPECT_FALSE(Game().IsGameplay);
    }
}

TEST_F(FinishGameTest, AWinShowsTheResultAfterTheDelaysAndAPodiumAdvancesTheLevel) {
    for (int rank : {3, 4}) {
        SCOPED_TRACE(rank);
        const int level = Game().Level();
        Race(10, rank, 1.0f);
        Game().FinishGame(true, 2.0f);
        Tick(170);  // 2.83 s of the 3 s before the switch
        EXPECT_EQ(UI().currState, UISTATE::MENU);
        ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->currState == UISTATE::WIN; }, 0.5));
        EXPECT_TRUE(UI().win->activeSelf());
        EXPECT_FALSE(UI().gameplay->activeSelf());
        EXPECT_EQ(Game().Level(), level) << "not before the second wait";
        Tick(65);
        EXPECT_EQ(Game().Level(), rank <= 3 ? level + 1 : level);
        UI().UIState(UISTATE::MENU, 0.0f);
        Tick(3);
    }
    EXPECT_EQ(UserData::Load().level, 2) << "the level is stored at once";
}

TEST_F(FinishGameTest, ASecondFinishInTheSameRaceIsIgnored) {
    Race(37, 2, 2.5f);
    Game().FinishGame(true, 0.0f);
    Game().TempMultiplier = 10.0f;
    Game().FinishGame(false, 0.0f);
    Game().FinishGame(true, 0.0f);
    EXPECT_EQ(Game().TempMoney, 280);
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->currState == UISTATE::WIN; }, 1.5));
    Tick(70);
    EXPECT_EQ(Game().Level(), 2) << "advanced once";
}

// A wreck reads as one: the placing leaves the screen at once, the moment plays in
// slow motion, and the result (as late as before in game time) is titled for a
// wreck, without a medal, with what the kept placing pays at x1.
TEST_F(FinishGameTest, AWreckEndsOnAWreckedScreenWithThePlacingAndItsPay) {
    UI().UIState(UISTATE::INGAME, 0.0f);
    Tick(5);
    if (UIGameplay* display = UI().uiGameplay.Get(); display && display->tutorial && display->tutorial->activeSelf())
        display->CloseTutorial();
    Tick(2);
    Game().IsGameplay = true;
    Tick(30);
    PlayerMovement& car = *Game().LevelController->playerMovement;
    UIGameplay& display = *UI().uiGameplay;
    ASSERT_TRUE(display.position->transform().parent()->gameObject().activeInHierarchy());
    Game().TempMoney = 60;  // three coins picked up
    Game().TempKill = 8;    // one rival rammed
    car.Die();
    EXPECT_FALSE(display.position->gameObject().activeInHierarchy()) << "the placing goes at once";
    EXPECT_LT(Time::timeScale(), 1.0f) << "the wreck in slow motion";
    const double wrecked = Time::time();
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->currState == UISTATE::WIN; }, 6.0));
    EXPECT_NEAR(Time::time() - wrecked, 3.0, 0.1) << "2 s of the wreck and the 1 s before every result, in game time";
    UIWin& win = *UI().uiWin;
    EXPECT_EQ(win.title->text, "WRECKED!");
    EXPECT_FALSE(win.trophy->gameObject().activeSelf()) << "no medal for a wreck";
    EXPECT_EQ(win.playerRank->text, "8TH");
    EXPECT_TRUE(win.payNote->gameObject().activeSelf());
    EXPECT_EQ(win.payNote->text, "PAYS 60 COINS") << "the coins, no placing bonus, at x1";
    EXPECT_EQ(Game().TempMoney, 60);

    // The next race starts with its placing on screen and the next finish is a finish again.
    UI().UIState(UISTATE::MENU, 0.0f);
    Tick(3);
    display.EnableUI();
    EXPECT_TRUE(display.position->transform().parent()->gameObject().activeSelf());
}

TEST_F(FinishGameTest, ALostRaceShowsTheLoseScreenAtOnceAndKeepsTheLevel) {
    Race(5, 1, 1.0f);
    Game().FinishGame(false, 3.0f);
    Tick(2);
    EXPECT_EQ(UI().currState, UISTATE::LOSE);
    EXPECT_TRUE(UI().lose->activeSelf());
    Tick(300);
    EXPECT_EQ(Game().Level(), 1);
}

}  // namespace

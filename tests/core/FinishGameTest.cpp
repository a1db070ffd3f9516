/*
 * Plays the end of a race on a running game and checks what is paid, which screen follows and
 * whether the level moves. Race sets the tallies, FinishGame turns them into a reward at once, and
 * the win screen comes only after further ticks, by which time money and level are already stored.
 * The later tests push both counters to the top of int, first through PayReward and then through a
 * stored record that is clamped when read. Expected totals build on a start of 100 coins and level
 * 1.
 */
#include <limits>

#include "core/UserData.h"
#include "platform/base/Log.h"
#include "support/GameFixture.h"

namespace {

// The finish routine on the started game: reward, screen switch, level advance.
class FinishGameTest : public GameTest {
protected:
    // The game must be at the menu before a test touches it; a failed assertion in SetUp also
    // keeps the test body from running.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(ReachMenu());
    }
    /// A race in progress with these tallies.
    void Race(int coins, int rank, float multiplier) {
        // FinishGame lowers this flag, so it has to be raised again before each new finish, as the
        // looping tests do.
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
    // Placings 1, 2 and 3 add 100, 75 and 50 coins, later ones nothing, and the multiplier applies
    // to the sum: (37 + 75) * 2.5 = 280. Fractions are dropped, not rounded: 37 * 1.5 = 55.5 pays
    // 55, and 1 * 0.5 pays 0.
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

TEST_F(FinishGameTest, AWinPaysTheRewardAndAPodiumLevelInOneWriteAsTheResultShows) {
    const std::string file = folder.File("settings.db");
    for (int rank : {3, 4}) {
        SCOPED_TRACE(rank);
        // Read afresh on each pass, because the third place of the first pass has already raised
        // both money and level.
        const int level = Game().Level();
        const int money = Game().Money();
        // Third place pays 10 + 50, fourth only the 10 collected. Both count as wins and show the
        // win screen, but only the podium moves the level.
        const int reward = rank <= 3 ? 60 : 10;
        Race(10, rank, 1.0f);
        Game().FinishGame(true, 2.0f);
        Tick(170);  // 2.83 s of the 3 s before the switch
        EXPECT_EQ(UI().currState, UISTATE::MENU);
        EXPECT_EQ(UserData::FromJson(*ReadCommitted(file, UserData::kKey)).money, money) << "nothing paid yet";
        ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->currState == UISTATE::WIN; }, 0.5));
        EXPECT_TRUE(UI().win->activeSelf());
        EXPECT_FALSE(UI().gameplay->activeSelf());
        // Both in the file together, before any screen after the race is shown.
        const UserData stored = UserData::FromJson(*ReadCommitted(file, UserData::kKey));
        EXPECT_EQ(stored.level, rank <= 3 ? level + 1 : level);
        EXPECT_EQ(stored.money, money + reward);
        EXPECT_EQ(Game().payout.moneyBefore, money);
        EXPECT_EQ(Game().payout.moneyAfter, money + reward);
        // Runs on for about another second, so that a second advance arriving after the screen
        // switch would be caught.
        Tick(65);
        EXPECT_EQ(Game().Level(), rank <= 3 ? level + 1 : level) << "advanced once";
        // Back to the menu, so the next pass starts from the state its first screen check expects.
        UI().UIState(UISTATE::MENU, 0.0f);
        Tick(3);
    }
}

TEST_F(FinishGameTest, MoneyAndLevelNeverWrapAtTheirLimits) {
    struct Case {
        int money, level, reward;
        int moneyAfter, levelAfter;
    };
    const int maxInt = std::numeric_limits<int>::max();
    // The first row hits only the money cap. In the other two a plain int sum would overflow, for
    // example 5 + maxInt, so the cap has to be applied without forming that sum in an int.
    const Case cases[] = {
        {UserData::kMaxMoney - 10, 3, 500, UserData::kMaxMoney, 4},
        {maxInt - 100, maxInt, 2000, UserData::kMaxMoney, UserData::kMaxLevel},
        {5, UserData::kMaxLevel, maxInt, UserData::kMaxMoney, UserData::kMaxLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " coins, level " << c.level);
        Game().userData.money = c.money;
        Game().userData.level = c.level;
        Game().PayReward(c.reward, true);
        EXPECT_EQ(Game().Money(), c.moneyAfter);
        EXPECT_EQ(Game().Level(), c.levelAfter);
        EXPECT_EQ(UserData::Load().money, c.moneyAfter);
    }
    // A purchase never takes the money below nothing, nor pays with money that is not there.
    Game().userData.money = 100;
    EXPECT_FALSE(Game().BuyItem(false, 1, 2500));
    EXPECT_EQ(Game().Money(), 100);
    EXPECT_FALSE(Game().skinBought[1]);
}

TEST_F(FinishGameTest, ASecondFinishInTheSameRaceIsIgnored) {
    Race(37, 2, 2.5f);
    Game().FinishGame(true, 0.0f);
    // A second finish that got through would show up clearly: (280 + 75) * 10 = 3550 instead of
    // 280, or the lose screen from the call with false.
    Game().TempMultiplier = 10.0f;
    Game().FinishGame(false, 0.0f);
    Game().FinishGame(true, 0.0f);
    EXPECT_EQ(Game().TempMoney, 280);
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->currState == UISTATE::WIN; }, 1.5));
    Tick(70);
    EXPECT_EQ(Game().Level(), 2) << "advanced once";
    EXPECT_EQ(Game().Money(), 100 + 280) << "paid once";
}

TEST_F(FinishGameTest, ALostRaceShowsTheLoseScreenAtOnceAndKeepsTheLevel) {
    // First place is used on purpose: it would earn a level in a win, so the unchanged level below
    // is due to the loss and not to the placing.
    Race(5, 1, 1.0f);
    Game().FinishGame(false, 3.0f);
    // Two ticks are far less than the 3 seconds passed in, so the delay does not hold back the
    // lose screen. The 300 ticks that follow outlast it and would reveal a late level advance.
    Tick(2);
    EXPECT_EQ(UI().currState, UISTATE::LOSE);
    EXPECT_TRUE(UI().lose->activeSelf());
    Tick(300);
    EXPECT_EQ(Game().Level(), 1);
}

}  // namespace

namespace {

// A record edited or damaged to the edge of the counters is brought inside them
// when the game reads it, with one line each, and stays there after a race.
TEST(RecordLimitsTest, LevelAndMoneyOutOfRangeAreClampedWhenTheRecordIsRead) {
    struct Case {
        int level, money;
        int levelRead, moneyRead;
    };
    const Case cases[] = {
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1000, UserData::kMaxLevel, UserData::kMaxMoney},
        {std::numeric_limits<int>::min(), -5, 1, 0},
        {0, 42, 1, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", money " << c.money);
        UserData data;
        data.level = c.level;
        data.money = c.money;
        LogCapture log;
        // The result tells whether anything had to change, which is why the second call on the
        // same data returns false and logs nothing more.
        EXPECT_TRUE(data.ClampProgress());
        EXPECT_EQ(data.level, c.levelRead);
        EXPECT_EQ(data.money, c.moneyRead);
        // Each comparison adds one for a field that was moved, so the last row, where only the
        // level is wrong, expects a single line.
        EXPECT_EQ(log.Count("out of range"), (c.level != c.levelRead) + (c.money != c.moneyRead));
        EXPECT_FALSE(data.ClampProgress()) << "in range now: nothing more to say";
        EXPECT_EQ(log.Count("out of range"), (c.level != c.levelRead) + (c.money != c.moneyRead));
    }
}

class RecordAtTheLimitsTest : public GameTest {};

TEST_F(RecordAtTheLimitsTest, ARaceWonFromTheTopOfTheCountersDoesNotWrap) {
    {
        UserData edited;
        edited.tutorial = false;
        edited.level = std::numeric_limits<int>::max();
        edited.money = std::numeric_limits<int>::max() - 1000;
        // The record has to be in the store before ReachMenu, since the clamping happens when the
        // game reads it.
        PlayerPrefs::SetString(UserData::kKey, edited.ToJson());
        PlayerPrefs::Save();
    }
    ASSERT_TRUE(ReachMenu());
    EXPECT_EQ(Game().Level(), UserData::kMaxLevel);
    EXPECT_EQ(Game().Money(), UserData::kMaxMoney);
    Game().IsGameplay = true;
    Game().TempMoney = 5000;
    Game().TempRank = 1;
    Game().TempMultiplier = 3.5f;
    // The reward is (5000 + 100) * 3.5 = 17850, added to money that already stands at its cap, so
    // the stored values must stay exactly at the limits.
    Game().FinishGame(true, 0.0f);
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->currState == UISTATE::WIN; }, 3.0));
    const UserData stored = UserData::Load();
    EXPECT_EQ(stored.level, UserData::kMaxLevel);
    EXPECT_EQ(stored.money, UserData::kMaxMoney);
}

}  // namespace

/*
 * Drives the win, leaderboard and lose screens on copies of their templates and checks texts,
 * sprites, colours, coins and stored money. A test first plants a placing, a reward and a money
 * total in the shared GameManager, then calls EnableUI, which fills the screen from those values,
 * so the order matters. Taps then start the follow-up: a state switch, a coin flight or the
 * transition. Frames advance only through the fixture's engine, so the timings are exact and do
 * not depend on the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/data/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "screens/ScreenFixture.h"
#include "screens/UILeaderboard.h"
#include "screens/UILose.h"
#include "screens/UIWin.h"
#include "services/NameManager.h"

namespace {

// Adds result planting and leaderboard reading to the screen fixture.
class ResultScreensTest : public ScreenFixture {
protected:
    // Sets the result fields directly and does not pay the reward, so money stays the total before
    // the reward unless the test or the screen pays it.
    void Finish(int placing, int reward, int money = 1000) {
        game->TempRank = placing;
        game->TempMoney = reward;
        game->SetMoney(money);
    }
    // Copies the name texts in row order, so index i holds placing i + 1. Being copies, they stay
    // the same when EnableUI fills the rows again.
    std::vector<std::string> Names(const UILeaderboard& board) const {
        std::vector<std::string> out;
        for (const RankData& row : board.rankData) out.push_back(row.name->text);
        return out;
    }
    // A row's bar is the Image on the parent of its name label. The colour is returned by value,
    // so one read early can be compared after EnableUI repaints the row.
    static Color RowBar(const UILeaderboard& board, size_t row) {
        return board.rankData[row].name->transform().parent()->gameObject().GetComponent<Image>()->color;
    }
};

TEST_F(ResultScreensTest, WinShowsThePlacingItsTrophyAndTheMoneyBeforeTheReward) {
    UIWin* win = Load<UIWin>("Win");
    ASSERT_NE(win, nullptr);
    // The loop below indexes this list up to 3, so a shorter list has to end the test here.
    ASSERT_EQ(win->trophySpr.size(), 4u);
    struct Case {
        int placing;
        const char* text;
        size_t trophy;
    };
    // The trophy index is the placing minus one, held at 3: placing 2 gives 1, while 4 and 9 both
    // give 3.
    const Case cases[] = {{1, "1ST", 0}, {2, "2ND", 1}, {3, "3RD", 2}, {4, "4TH", 3}, {9, "9TH", 3}};
    for (const Case& c : cases) {
        Finish(c.placing, 300, 1234);
        win->EnableUI();
        EXPECT_EQ(win->playerRank->text, c.text);
        EXPECT_EQ(win->trophy->sprite, win->trophySpr[c.trophy]) << c.placing;
        // The reward of 300 is not added: the label reads 1234, not 1534.
        EXPECT_EQ(win->playerCoin->text, "1234");
    }
    TapOn(win->cont->gameObject());
    // A state switch applies on a later frame than its request, so a few more frames run before
    // the state is read.
    Run(0.1);
    EXPECT_EQ(screens->currState, UISTATE::LEADERBOARD);
}

TEST_F(ResultScreensTest, LeaderboardForTheWinner) {
    UILeaderboard* board = Load<UILeaderboard>("Leaderboard");
    ASSERT_NE(board, nullptr);
    // Read before the first EnableUI call, so these are the colours the rows must return to when
    // the player leaves them.
    const Color gold = RowBar(*board, 0), silver = RowBar(*board, 1);
    Finish(1, 480);
    board->EnableUI();
    ASSERT_EQ(board->rankData.size(), 9u);
    EXPECT_EQ(board->rankData[0].name->text, "YOU");
    EXPECT_EQ(board->rankData[0].reward->text, "<sprite=10> +480");
    // Rivals get fixed amounts by row: 150, 112 and 75 for the first three. The player's reward
    // replaces the amount of the row taken, so 150 appears nowhere here.
    EXPECT_EQ(board->rankData[1].reward->text, "<sprite=10> +112");
    EXPECT_EQ(board->rankData[2].reward->text, "<sprite=10> +75");
    EXPECT_EQ(board->rankData[8].reward->text, "<sprite=10> +0");
    // One of the two buttons shows, depending on the placing. These tests press cont after
    // placings 1 to 3 and retry after 5 and 6.
    EXPECT_TRUE(board->cont->gameObject().activeSelf());
    EXPECT_FALSE(board->retry->gameObject().activeSelf());
    EXPECT_EQ(board->playerCoin->text, "1000");
    // The coins take off from the player's reward.
    const Vec2 from = board->coinParent->RectInCanvas().center();
    const Vec2 reward = board->rankData[0].reward->rectTransform().RectInCanvas().center();
    EXPECT_NEAR(from.x, reward.x, 0.5f);
    EXPECT_NEAR(from.y, reward.y, 0.5f);
    // The player's row stands out, and only while it is the player's.
    const Color green(0x5e / 255.0f, 0xe0 / 255.0f, 0x6a / 255.0f, 1.0f);
    EXPECT_EQ(RowBar(*board, 0), green);
    EXPECT_EQ(RowBar(*board, 1), silver);
    // The same board is filled again without reloading, so row 0 must drop the player's green and
    // get its gold back.
    Finish(2, 480);
    board->EnableUI();
    EXPECT_EQ(RowBar(*board, 0), gold);
    EXPECT_EQ(RowBar(*board, 1), green);
}

TEST_F(ResultScreensTest, LeaderboardForTheLast) {
    UILeaderboard* board = Load<UILeaderboard>("Leaderboard");
    ASSERT_NE(board, nullptr);
    Finish(9, 12);
    board->EnableUI();
    // With the player in the last row, the first row is a rival's and shows the 150 that a winning
    // player displaces.
    EXPECT_EQ(board->rankData[0].reward->text, "<sprite=10> +150");
    EXPECT_EQ(board->rankData[1].reward->text, "<sprite=10> +112");
    EXPECT_EQ(board->rankData[2].reward->text, "<sprite=10> +75");
    EXPECT_EQ(board->rankData[8].name->text, "YOU");
    EXPECT_EQ(board->rankData[8].reward->text, "<sprite=10> +12");
    // The first eight rows belong to rivals; the player's label may stand only in row index 8.
    for (int i = 0; i < 8; ++i) EXPECT_NE(board->rankData[static_cast<size_t>(i)].name->text, "YOU");
    EXPECT_FALSE(board->cont->gameObject().activeSelf());
    EXPECT_TRUE(board->retry->gameObject().activeSelf());
}

TEST_F(ResultScreensTest, ARivalNameIsNeverUsedTwiceInOneTableEvenWhenTheListRepeatsIt) {
    UILeaderboard* board = Load<UILeaderboard>("Leaderboard");
    ASSERT_NE(board, nullptr);
    // Eight distinct names, most of them written several times.
    NameManager::Instance()->name = {"Ann", "Ann", "Ann", "Bo", "Cy", "Cy", "Di", "Ed", "Fay", "Gus", "Hal", "Hal"};
    for (int draw = 0; draw < 30; ++draw) {
        // Walks the player through placings 1 to 9 and round again: draw 8 gives 9, draw 9 gives
        // 1. The many draws matter because a repeated name might turn up only now and then.
        Finish(1 + draw % 9, 10);
        board->EnableUI();
        std::vector<std::string> names = Names(*board);
        // Removes the player's own row so that eight rivals remain. The label has to be present,
        // because erase needs a real element and not end().
        names.erase(std::find(names.begin(), names.end(), "YOU"));
        // A set drops duplicates, so eight entries from eight rows means no name came twice. With
        // exactly eight distinct names in the list, it also means that each one was used.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 8u) << "draw " << draw;
    }
}

TEST_F(ResultScreensTest, AListWithTooFewNamesFillsTheRestWithNumberedRivals) {
    UILeaderboard* board = Load<UILeaderboard>("Leaderboard");
    ASSERT_NE(board, nullptr);
    // Four entries but only three distinct names, for eight rival rows.
    NameManager::Instance()->name = {"Ann", "Bo", "Ann", "Cy"};
    Finish(2, 10);
    board->EnableUI();  // would never finish if it kept redrawing
    const std::vector<std::string> names = Names(*board);
    EXPECT_EQ(names[1], "YOU");
    // Compared as sets, because which of the three names lands in which row is not fixed.
    EXPECT_EQ(std::set<std::string>({names[0], names[2], names[3]}), (std::set<std::string>{"Ann", "Bo", "Cy"}));
    // The number in a filler name is the row's placing, not a count of fillers: row index 4
    // becomes RIVAL5, although it is the first filler.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
              (std::vector<std::string>{"RIVAL5", "RIVAL6", "RIVAL7", "RIVAL8", "RIVAL9"}));

    // With an empty list, numbering starts at the first row. The placing is still 2 from above, so
    // rows 0 and 8 are both rivals.
    NameManager::Instance()->name.clear();
    board->EnableUI();
    EXPECT_EQ(Names(*board)[0], "RIVAL1");
    EXPECT_EQ(Names(*board)[8], "RIVAL9");
}

TEST_F(ResultScreensTest, TheCoinFlightShowsTheRewardPaidAtTheFinishAndWritesNothing) {
    UILeaderboard* board = Load<UILeaderboard>("Leaderboard");
    ASSERT_NE(board, nullptr);
    Finish(3, 125, 1000);
    game->PayReward(125, true);  // the finish routine's one write
    // The reward is in the store before the screen opens: 1000 + 125 = 1125. What follows may only
    // animate the label.
    ASSERT_EQ(UserData::Load().money, 1125);
    board->EnableUI();
    // The starting figure is worked back from the paid total, 1125 - 125 = 1000.
    EXPECT_EQ(board->playerCoin->text, "1000") << "the counter starts from the money before the reward";
    PlayerPrefs::SetString("probe", "unflushed");  // a write of the flight would flush it
    TapOn(board->cont->gameObject());
    EXPECT_TRUE(screens->raycast->activeSelf());  // no second tap gets through
    // The coins become visible with the tap; until then they have nothing to show.
    for (const auto& coin : board->getCoin) EXPECT_TRUE(coin->gameObject().activeSelf());

    // The counter climbs with the coins, never back, and reads the total as the last one lands.
    std::vector<int> shown;
    // 78 frames of 1/60 s are 1.3 s, enough for the last coin to land and the transition to start.
    for (int frame = 0; frame < 78; ++frame) {
        engine.Tick(1.0 / 60.0);
        const int value = std::stoi(board->playerCoin->text);
        // Stores a reading only when it differs from the one before, so the list's length counts
        // the steps of the counter and not the frames.
        if (shown.empty() || shown.back() != value) shown.push_back(value);
        EXPECT_EQ(game->Money(), 1125) << "frame " << frame;
    }
    ASSERT_GE(shown.size(), 6u) << "the counter counts up, not in one jump";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 1125);
    // Landed coins are hidden again, which leaves the board ready for another flight.
    for (const auto& coin : board->getCoin) EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_TRUE(screens->transition->activeSelf());
    // The probe is still only pending. Finding it committed would mean that something during the
    // flight had flushed the store.
    EXPECT_FALSE(ReadCommitted(folder.File("settings.db"), "probe").has_value()) << "the flight wrote to the store";
}

TEST_F(ResultScreensTest, TheLeaderboardExplainsTheRewardCountingUp) {
    UILeaderboard* board = Load<UILeaderboard>("Leaderboard");
    ASSERT_NE(board, nullptr);
    // What the finish routine leaves: 120 coins picked up, 2nd (75), stopped in x2.5.
    game->TempMoney = 120;
    game->TempRank = 2;
    game->TempMultiplier = 2.5f;
    game->IsGameplay = true;
    // Turns the picked-up coins into the final reward: (120 + 75) x 2.5 = 487.5, cut to 487. The
    // three inputs must be set before this call, since TempMoney is both its input and its result.
    game->FinishGame(true, 0.0f);
    ASSERT_EQ(game->TempMoney, 487);
    board->EnableUI();
    const std::string whole = "<sprite=10> 120 + 75 BONUS  <color=#ffe14d>x2.5</color> = 487";
    // The sum starts from zero and grows part by part, so the bonus and the multiplier are not
    // there yet.
    EXPECT_EQ(board->explain->text, "<sprite=10> 0");
    Run(0.75);
    const std::string half = board->explain->text;
    EXPECT_NE(half, whole) << "still counting half way";
    EXPECT_NE(half.find("BONUS"), std::string::npos) << half;
    // Brings the total to 1.65 s, by which time the count has ended.
    Run(0.9);
    EXPECT_EQ(board->explain->text, whole);
    // The rivals' rows keep their amounts; the player's row carries the reward.
    EXPECT_EQ(board->rankData[0].reward->text, "<sprite=10> +150");
    // Second place would show 112 for a rival; the player's 487 replaces it.
    EXPECT_EQ(board->rankData[1].reward->text, "<sprite=10> +487");
    EXPECT_EQ(board->rankData[2].reward->text, "<sprite=10> +75");
    // A tap before the sum is whole shows it whole at once.
    board->EnableUI();
    // Short enough that the sum is still counting when the tap arrives.
    Run(0.2);
    TapOn(board->cont->gameObject());
    EXPECT_EQ(board->explain->text, whole);
}

TEST_F(ResultScreensTest, TheTransitionStartsOneSecondAfterTheTap) {
    UILeaderboard* board = Load<UILeaderboard>("Leaderboard");
    ASSERT_NE(board, nullptr);
    Finish(5, 60);
    board->EnableUI();
    TapOn(board->retry->gameObject());
    // The tap itself takes two frames, so this ends about 0.93 s after the press, and the next run
    // ends about 1.13 s after it: one check on either side of the one-second mark.
    Run(0.9);
    EXPECT_FALSE(screens->transition->activeSelf());
    Run(0.2);
    EXPECT_TRUE(screens->transition->activeSelf());
}

TEST_F(ResultScreensTest, ARewardOfNothingGoesStraightToTheTransition) {
    UILeaderboard* board = Load<UILeaderboard>("Leaderboard");
    ASSERT_NE(board, nullptr);
    Finish(6, 0, 700);
    board->EnableUI();
    TapOn(board->retry->gameObject());
    // Checked straight after the tap with no further frames: with no coins to fly there is no
    // one-second wait.
    EXPECT_TRUE(screens->transition->activeSelf());
    for (const auto& coin : board->getCoin) EXPECT_FALSE(coin->gameObject().activeSelf());
    // Longer than a full coin flight, so a late payment would show up in the money.
    Run(1.5);
    EXPECT_EQ(game->Money(), 700);
}

TEST_F(ResultScreensTest, TheLoseScreenAlwaysPaysFifty) {
    UILose* lose = Load<UILose>("Lose");
    ASSERT_NE(lose, nullptr);
    // The planted 999 is there to be overwritten: EnableUI sets the reward to 50 whatever it was.
    Finish(9, 999, 300);
    lose->EnableUI();
    EXPECT_EQ(game->TempMoney, 50);
    EXPECT_EQ(lose->reward->text, "<sprite=0> 50");
    // The label still shows the old total while the store already holds 300 + 50 = 350; the label
    // catches up after cont is tapped.
    EXPECT_EQ(lose->playerCoin->text, "300");
    EXPECT_EQ(UserData::Load().money, 350) << "paid in one write as the screen shows";

    // Retry only answers with its sound and vibration.
    const size_t vibrations = engine.device().vibrations().size();
    TapOn(lose->retry->gameObject());
    // Longer than the wait after cont, so a transition wrongly started by retry would be seen.
    Run(1.5);
    EXPECT_EQ(game->Money(), 350);
    EXPECT_FALSE(screens->transition->activeSelf());
    EXPECT_EQ(engine.device().vibrations().size(), vibrations + 1);

    // From here the label runs up to the total already paid. The money must read 350 before and
    // after, since a second payment would make it 400.
    TapOn(lose->cont->gameObject());
    EXPECT_EQ(lose->reward->text, "<sprite=3> 50");
    Run(1.3);
    EXPECT_EQ(lose->playerCoin->text, "350");
    EXPECT_EQ(game->Money(), 350);
    EXPECT_TRUE(screens->transition->activeSelf());
}

}  // namespace

/*
 * Checks the race display, the two result screens and the name list against the real assets.
 * Screens are instantiated from their templates without a parent, and the references their code
 * follows are then tested for being set. Besides presence, the tests pin down list sizes and a few
 * parent-child relations.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "screens/CoinFlight.h"
#include "screens/UIGameplay.h"
#include "screens/UILeaderboard.h"
#include "screens/UILose.h"
#include "services/NameManager.h"

namespace {

class HudContent : public ::testing::Test {
protected:
    HudContent() { Resources::SetRoot(GAME_ASSET_DIR); }

    // Gives null when the template is missing, does not instantiate, or lacks the component on its
    // root object. It reports nothing itself, so callers assert on the result before using it.
    template <class Screen>
    Screen* Make(const std::string& name) {
        auto made = Resources::Load<Template>("Prefabs/UI/" + name);
        GameObject* copy = made ? made->Instantiate(nullptr, false) : nullptr;
        return copy ? copy->GetComponent<Screen>() : nullptr;
    }

    Engine engine;
};

TEST_F(HudContent, TheNameListHoldsPlentyOfDistinctUsableNames) {
    const NameManager* names = NameManager::Instance();
    ASSERT_NE(names, nullptr);
    // The set drops repeats, so padding the list with duplicates does not help: 70 names with 15
    // repeats count as 55 and fail.
    const std::set<std::string> distinct(names->name.begin(), names->name.end());
    // Far more than the leaderboard's eight rival rows, so tables vary.
    EXPECT_GE(distinct.size(), 60u);
    for (const std::string& n : names->name) {
        // A list saved with Windows line ends and split at the newline alone would leave a
        // carriage return on the names.
        EXPECT_EQ(n.find('\r'), std::string::npos) << n;
        EXPECT_EQ(n.find(' '), std::string::npos) << n;
    }
}

TEST_F(HudContent, ResultScreensFlySixCoinsAndTheBoardHasNineRows) {
    UILeaderboard* board = Make<UILeaderboard>("Leaderboard");
    UILose* lose = Make<UILose>("Lose");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(lose, nullptr);
    // The size must equal the constant exactly, and an unset entry fails even when the count is
    // right.
    for (const auto* coins : {&board->getCoin, &lose->getCoin}) {
        ASSERT_EQ(coins->size(), static_cast<size_t>(CoinFlight::COIN_COUNT));
        for (const auto& coin : *coins) EXPECT_TRUE(coin);
    }
    // Nine rows are the eight rivals and the player.
    ASSERT_EQ(board->rankData.size(), 9u);
    for (const RankData& row : board->rankData) {
        EXPECT_TRUE(row.name);
        EXPECT_TRUE(row.reward);
    }
    EXPECT_TRUE(board->coinParent && board->coinObj && board->cont && board->retry && board->playerCoin);
    EXPECT_TRUE(lose->coinObj && lose->cont && lose->retry && lose->playerCoin && lose->reward);
}

TEST_F(HudContent, TheRaceDisplayHasEveryPartAndTheNeedleTurnsOnTheFace) {
    UIGameplay* display = Make<UIGameplay>("Gameplay");
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->position && display->level && display->streak && display->closeTutorial && display->home &&
                display->fill && display->multiplier && display->tutorial && display->coinObj && display->coin);
    ASSERT_TRUE(display->needle);
    // The face is the needle's own parent, inside the gauge panel.
    Transform* face = display->needle->parent();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->IsChildOf(display->multiplier->transform()));
    // Together with the check above, this puts the face strictly below the panel: the panel itself
    // does not pass as the face.
    EXPECT_NE(&face->gameObject(), display->multiplier.Get());
    // The tutorial's close button sits on the overlay, so closing hides it too.
    EXPECT_TRUE(display->closeTutorial->transform().IsChildOf(display->tutorial->transform()));

    // The tutorial is also a template of its own, apart from the overlay inside the race display;
    // here it just has to load and build.
    auto tutorial = Resources::Load<Template>("Prefabs/UI/Tutorial");
    ASSERT_TRUE(tutorial);
    EXPECT_NE(tutorial->Instantiate(nullptr, false), nullptr);
}

}  // namespace

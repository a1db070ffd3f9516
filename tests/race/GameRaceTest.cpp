#include "support/GameFixture.h"

#include "core/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceAutopilot.h"
#include "screens/UIManager.h"

namespace {

// A whole race through the game itself: start-up to the menu, the race on the first
// stage with the in-race display's own gauge, the stop past the finish, the result.
TEST_F(GameTest, ARaceOnTheFirstStageRunsFromThePlayButtonToTheResult) {
    ASSERT_TRUE(ReachMenu());
    GameManager& gm = Game();
    gm.SetTutorial(false);
    ASSERT_TRUE(gm.LevelController);
    LevelController& level = *gm.LevelController;
    ASSERT_TRUE(level.playerMovement);
    EXPECT_EQ(level.enemies.size(), 8u);
    UI().UIState(UISTATE::INGAME, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return gm.IsGameplay; }, 3.0));

    GameObject& driver = GameObject::Create("Finger");
    driver.AddComponent<RaceAutopilot>().tapAfter = 0.15f;
    PlayerMovement& car = *level.playerMovement;
    ASSERT_TRUE(RunUntil([&] { return !gm.IsGameplay; }, 120.0));
    ASSERT_TRUE(car.isStop || car.isDie);
    if (car.isStop) {
        EXPECT_TRUE(car.isFinish);
        EXPECT_FLOAT_EQ(gm.TempMultiplier, level.GetMultiplier(car.rb->position().z));
    }
    EXPECT_GE(gm.TempRank, 1);
    EXPECT_LE(gm.TempRank, 9);
    EXPECT_TRUE(RunUntil([&] { return UI().currState == UISTATE::WIN; }, car.isDie ? 4.0 : 2.0));
}

}  // namespace

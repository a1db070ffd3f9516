#include <numeric>

#include "support/GameFixture.h"
#include "screens/UILoading.h"
#include "platform/ui/Slider.h"

namespace {

using StartUpTest = GameTest;

TEST_F(StartUpTest, ReachesTheMenuWithTheBarFullAndOnlyTheMenuShown) {
    ASSERT_TRUE(ReachMenu());
    UIManager& ui = UI();
    EXPECT_EQ(ui.currState, UISTATE::MENU);
    ASSERT_TRUE(ui.uiLoading);
    EXPECT_FLOAT_EQ(ui.uiLoading->currValue(), 1.0f);
    for (const Ref<GameObject>* screen : {&ui.gameplay, &ui.tutorial, &ui.shop, &ui.settings, &ui.win, &ui.lose,
                                          &ui.leaderboard, &ui.leave, &ui.transition, &ui.raycast, &ui.loadingScreen}) {
        ASSERT_TRUE(*screen);
        EXPECT_FALSE((*screen)->activeSelf()) << (*screen)->name << " is shown";
    }
    EXPECT_TRUE(ui.mainMenu->activeSelf());
    EXPECT_EQ(Game().Level(), 1);
    EXPECT_TRUE(Game().environment);
}

}  // namespace

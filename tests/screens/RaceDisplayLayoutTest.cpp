// The race display's texts against the car they are about: the 3-2-1 does not sit
// on the "YOU" over the car, the landing-streak message and the tips do not cover the
// car or its label, and the label is not seen over the grid behind the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/TextLabel.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "screens/MenuFixture.h"
#include "screens/RaceCountdown.h"
#include "screens/RaceTips.h"
#include "screens/UIGameplay.h"

namespace {

struct Window {
    int width, height;
};

/// In the default portrait window and a taller phone-shaped one.
class RaceDisplayLayoutTest : public MenuTest, public ::testing::WithParamInterface<Window> {
protected:
    void SetUp() override {
        Screen::SetWindowSize(GetParam().width, GetParam().height);
        UIScreen::SetWindowSize({static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
        MenuTest::SetUp();
    }
    void TearDown() override {
        MenuTest::TearDown();
        Screen::SetWindowSize(540, 960);
        UIScreen::SetWindowSize({540.0f, 960.0f});
    }
    static PlayerMovement& Car() { return *Game().LevelController->playerMovement; }
    static UIGameplay& Display() { return *UI().uiGameplay; }

    /// Window pixels covered by a rectangle of the screen's canvas.
    static UIRect OnScreen(GameObject& widget) {
        const auto corners = RectTransform::On(widget).WorldCorners();
        UIRect r{Vec2(corners[0]), Vec2(corners[0])};
        for (const Vec3& c : corners) {
            r.min = glm::min(r.min, Vec2(c));
            r.max = glm::max(r.max, Vec2(c));
        }
        return r;
    }
    /// Window pixels covered by points of the world, as the race camera shows them.
    static UIRect Projected(std::initializer_list<Vec3> points) {
        const Camera* camera = Camera::main();
        const float w = static_cast<float>(Screen::windowWidth()), h = static_cast<float>(Screen::windowHeight());
        UIRect r{Vec2(1e9f), Vec2(-1e9f)};
        for (const Vec3& p : points) {
            const Vec3 s = camera->WorldToScreenPoint(p, w, h);
            r.min = glm::min(r.min, Vec2(s));
            r.max = glm::max(r.max, Vec2(s));
        }
        return r;
    }
    /// The car's model on the screen: a box a little larger than the model.
    static UIRect CarOnScreen() {
        const Vec3 c = Car().skin->transform().position();
        const Vec3 e(1.0f, 0.7f, 1.7f);
        return Projected({c + Vec3(-e.x, -e.y, -e.z), c + Vec3(e.x, -e.y, -e.z), c + Vec3(-e.x, e.y, -e.z), c + Vec3(e.x, e.y, -e.z),
                          c + Vec3(-e.x, -e.y, e.z), c + Vec3(e.x, -e.y, e.z), c + Vec3(-e.x, e.y, e.z), c + Vec3(e.x, e.y, e.z)});
    }
    /// The "YOU" over the car, from the corners of its world-space canvas.
    static UIRect LabelOnScreen() {
        const auto corners = RectTransform::On(Car().followPosition->gameObject()).WorldCorners();
        return Projected({corners[0], corners[1], corners[2], corners[3]});
    }
    static bool Overlap(const UIRect& a, const UIRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
    static void Print(const char* what, const UIRect& r) {
        std::printf("%s: x %.0f-%.0f, y %.0f-%.0f\n", what, r.min.x, r.max.x, r.min.y, r.max.y);
    }
};

TEST_P(RaceDisplayLayoutTest, TheCountdownStreakAndTipsKeepClearOfTheCarAndItsLabel) {
    ASSERT_TRUE(ReachMenu());
    Run(0.5);
    GameObject& label = Car().followPosition->gameObject();
    EXPECT_FALSE(label.activeInHierarchy()) << "the YOU over the car stands behind the menu";

    Game().SetTutorial(false);
    Show(UISTATE::INGAME);
    Run(0.5 * RaceCountdown::STEP_SECONDS);  // "3" has landed and settled
    RaceCountdown& count = *Display().countdown;
    ASSERT_TRUE(count.isCounting());
    EXPECT_TRUE(label.activeInHierarchy()) << "the race shows which car is the player's";
    const UIRect car = CarOnScreen(), you = LabelOnScreen();
    const UIRect number = OnScreen(*count.holder);
    Print("car", car);
    Print("YOU", you);
    Print("3-2-1", number);
    EXPECT_GT(you.min.y, car.min.y) << "the label stands over the car";
    EXPECT_FALSE(Overlap(number, you)) << "the count sits on the YOU label";
    EXPECT_FALSE(Overlap(number, car)) << "the count sits on the car";

    Run(3 * RaceCountdown::STEP_SECONDS);
    ASSERT_TRUE(Game().IsGameplay);
    Display().Streak(2);
    for (int i = 0; i < 6; ++i) {  // the message rises for a second, then settles as it fades
        Run(0.25);
        const UIRect streak = OnScreen(Display().streak->gameObject());
        EXPECT_FALSE(Overlap(streak, CarOnScreen())) << "the streak message covers the car at " << i;
        EXPECT_FALSE(Overlap(streak, LabelOnScreen())) << "the streak message covers the YOU label at " << i;
    }

    // A tip's banner leaves the car, its label and the road ahead in view.
    RaceTips* tips = Display().gameObject().GetComponentInChildren<RaceTips>();
    ASSERT_TRUE(tips && tips->banner);
    const UIRect banner = OnScreen(*tips->banner);
    const UIRect nowCar = CarOnScreen();
    Print("tip", banner);
    EXPECT_FALSE(Overlap(banner, nowCar));
    EXPECT_FALSE(Overlap(banner, LabelOnScreen()));
    EXPECT_LT(banner.max.y, nowCar.min.y) << "a tip covers the road ahead of the car";
    // ...and the finish gauge with its title.
    EXPECT_FALSE(Overlap(banner, OnScreen(Display().tapTitle->gameObject())));
    EXPECT_FALSE(Overlap(banner, OnScreen(Display().needle->parent()->gameObject())));
    // ...and the streak message, which also goes below the car.
    EXPECT_FALSE(Overlap(banner, OnScreen(Display().streak->gameObject())));
}

INSTANTIATE_TEST_SUITE_P(Windows, RaceDisplayLayoutTest, ::testing::Values(Window{540, 960}, Window{450, 975}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

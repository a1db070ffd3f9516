/*
 * Checks the menu screen once the fixture has reached it. One test sets chosen levels, refreshes
 * the screen with EnableUI and compares the pip row and the two environment pictures with the
 * expected band. The other presses the three buttons and follows each press from its sound and
 * buzz, through a pending state, to the new screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "screens/MenuFixture.h"
#include "screens/UIMenu.h"

namespace {

using UIMenuTest = MenuTest;

struct PipLook {
    SpriteRef sprite;
    Color color;
    friend bool operator==(const PipLook&, const PipLook&) = default;
};

// Copies each pip's sprite and colour into a list, so the row can be compared before and after a
// refresh through PipLook's memberwise equality.
std::vector<PipLook> Pips(const UIMenu& menu) {
    std::vector<PipLook> out;
    for (const Ref<Image>& pip : menu.progressImg) out.push_back({pip->sprite, pip->color});
    return out;
}

TEST_F(UIMenuTest, PipsTintsAndPicturesFollowTheLevelAndStopAboveForty) {
    ASSERT_TRUE(ReachMenu());
    UIMenu& menu = *UI().uiMenu;
    ASSERT_GE(menu.progressImg.size(), 10u);
    EXPECT_EQ(menu.money->text, "100");
    EXPECT_EQ(menu.level->text, "Lvl 1");

    // Both columns count from zero: current is (level - 1) % 10 and group is (level - 1) / 10.
    // Level 40 gives 39, hence pip 9 and picture 3.
    const struct {
        int level;
        int current;  // the pip of the level
        int group;    // the picture of its band of ten
    } cases[] = {{1, 0, 0}, {7, 6, 0}, {10, 9, 0}, {11, 0, 1}, {40, 9, 3}};
    for (const auto& c : cases) {
        Game().SetLevel(c.level);
        menu.EnableUI();
        EXPECT_EQ(menu.level->text, "Lvl " + std::to_string(c.level));
        for (int i = 0; i < 10; ++i) {
            const Image& pip = *menu.progressImg[static_cast<size_t>(i)];
            // Passed pips take colour 1, the current one 2, those ahead 0. The sprite has just two
            // states, so the current pip shares its sprite with the passed ones.
            const size_t look = i < c.current ? 1 : i == c.current ? 2 : 0;
            EXPECT_EQ(pip.sprite, menu.progressSpr[i <= c.current ? 1 : 0]) << "level " << c.level << " pip " << i;
            EXPECT_EQ(pip.color, menu.progressColor[look]) << "level " << c.level << " pip " << i;
        }
        EXPECT_EQ(menu.currEnvi->sprite, menu.enviSpr[static_cast<size_t>(c.group)]) << c.level;
        EXPECT_EQ(menu.nextEnvi->sprite, menu.enviSpr[static_cast<size_t>(c.group + 1)]) << c.level;
        EXPECT_TRUE(menu.currEnvi->transform().parent()->gameObject().activeSelf());
    }

    // Above forty the panel goes and the row keeps what level 40 showed.
    const std::vector<PipLook> at40 = Pips(menu);
    // Continuing the pattern, level 41 would make pip 0 the current one, so equality with at40
    // shows that the row was left alone.
    for (int level : {41, 57}) {
        Game().SetLevel(level);
        menu.EnableUI();
        EXPECT_EQ(menu.level->text, "Lvl " + std::to_string(level));
        EXPECT_FALSE(menu.currEnvi->transform().parent()->gameObject().activeSelf());
        EXPECT_EQ(Pips(menu), at40);
        EXPECT_EQ(menu.currEnvi->sprite, menu.enviSpr[3]);
        EXPECT_EQ(menu.nextEnvi->sprite, menu.enviSpr[4]);
    }
}

TEST_F(UIMenuTest, EachButtonClicksBuzzesAndSwitchesOnALaterFrame) {
    const struct {
        const char* button;
        UISTATE state;
    } cases[] = {{"Settings", UISTATE::SETTINGS}, {"Shop", UISTATE::SHOP}, {"Play", UISTATE::INGAME}};
    ASSERT_TRUE(ReachMenu());
    for (const auto& c : cases) {
        // The previous case ended on another screen, so each one starts by going back to the menu.
        Show(UISTATE::MENU);
        UIMenu& menu = *UI().uiMenu;
        Button* button = c.state == UISTATE::SETTINGS ? menu.settings.Get()
                         : c.state == UISTATE::SHOP   ? menu.shop.Get()
                                                      : menu.play.Get();
        ASSERT_NE(button, nullptr) << c.button;
        ClearPlays();
        const uint64_t buzzes = Vibrations();
        button->onClick.Invoke();
        EXPECT_EQ(Plays("Accept"), 1) << c.button;
        EXPECT_EQ(Vibrations(), buzzes + 1) << c.button;
        EXPECT_EQ(LastVibration(), 25);
        EXPECT_TRUE(UI().raycast->activeSelf()) << "the switch is pending behind the blocker";
        EXPECT_EQ(UI().currState, UISTATE::MENU);
        Tick(2);
        EXPECT_EQ(UI().currState, c.state) << c.button;
    }
}

}  // namespace

// The menu, the shop and the dialogs drawn by the renderer from their real
// templates over the game's start scene. Set MENU_SHOTS to a folder to keep a
// picture of each screen.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/data/Resources.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIScreen.h"
#include "screens/ShortfallNotice.h"
#include "screens/UIManager.h"
#include "screens/UIMenu.h"
#include "screens/UIPause.h"
#include "screens/UISettings.h"
#include "screens/UIShop.h"

#include "rendered/RenderedGame.h"

namespace {

class MenuScreensTest : public RenderedGame<> {
protected:
    MenuScreensTest() : RenderedGame("MENU_SHOTS", EngineConfig{7}) {}
    void SetUp() override { BootGame(); }
    bool ReachMenu() {
        for (int i = 0; i < 60 * 10; ++i) {
            UIManager* ui = UIManager::Instance();
            if (ui->mainMenu && ui->mainMenu->activeSelf() && ui->loadingScreen && !ui->loadingScreen->activeSelf()) {
                Frames(30);  // the menu's own animations settle
                return true;
            }
            Frames(1);
        }
        return false;
    }
    void Show(UISTATE state) {
        UIManager::Instance()->UIState(state, 0.0f);
        Frames(30);
    }
    /// The colour at the centre of a widget, or that far from it (canvas units).
    glm::ivec3 ColourOf(GameObject& widget, Vec2 offset = Vec2(0.0f)) {
        Canvas* canvas = RectTransform::On(widget).canvas();
        const Vec2 p = canvas->CanvasToScreen(RectTransform::On(widget).RectInCanvas().center() + offset);
        const std::vector<unsigned char> pixels = Grab();
        const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(Screen::windowWidth()) + static_cast<size_t>(p.x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static int Brightness(glm::ivec3 c) { return c.r + c.g + c.b; }
};

TEST_F(MenuScreensTest, EachScreenDrawsItsArtOverTheStage) {
    ASSERT_TRUE(ReachMenu());
    UIManager& ui = *UIManager::Instance();
    UIMenu& menu = *ui.uiMenu;
    Keep("menu");
    // The desert picture of the first band: warm, red over blue.
    const glm::ivec3 desert = ColourOf(menu.currEnvi->gameObject());
    EXPECT_GT(desert.r, desert.b + 40) << "the first band's picture is the desert";
    const int menuBrightness = Brightness(ColourOf(menu.play->gameObject()));

    Show(UISTATE::SETTINGS);
    Keep("settings");
    EXPECT_LT(Brightness(ColourOf(menu.play->gameObject())), menuBrightness * 3 / 4) << "the dialog dims the menu";
    // Switched off, the switch turns from green to grey.
    UISettings& settings = *ui.uiSettings;
    GameObject& sound = settings.toggleData[0].toggle->gameObject();
    const Vec2 left(-50.0f, 0.0f);  // where the knob is not while on
    const glm::ivec3 on = ColourOf(sound, left);
    EXPECT_GT(on.g, on.r + 60);
    settings.toggleData[0].toggle->SetIsOn(false);
    Frames(30);
    Keep("settings_off");
    const glm::ivec3 off = ColourOf(sound, -left);
    EXPECT_LT(std::abs(off.g - off.r), 40);
    settings.toggleData[0].toggle->SetIsOn(true);
    Show(UISTATE::MENU);
    Show(UISTATE::LEAVE);
    Keep("leave");
    Show(UISTATE::MENU);

    GameManager::Instance()->SetMoney(9000);
    Show(UISTATE::SHOP);
    UIShop& shop = *ui.uiShop;
    Keep("shop_cars");
    shop.SelectColor();
    Frames(30);
    Keep("shop_paints");
    shop.SelectCars();
    Frames(5);
    shop.BuyCar();
    Frames(75);
    Keep("shop_draw");
    // The highlight is warm yellow on a locked card.
    int highlighted = -1;
    for (size_t i = 0; i < shop.lockedSkin.size(); ++i)
        if (shop.lockedSkin[i]->sprite == shop.selectedLockedSkin) highlighted = static_cast<int>(i);
    ASSERT_GE(highlighted, 0);
    const glm::ivec3 glow = ColourOf(shop.skin[static_cast<size_t>(highlighted)]->transform().GetChild(1)->gameObject());
    EXPECT_GT(glow.r, 200);
    EXPECT_GT(glow.g, 120);
    for (int i = 0; i < 60 * 6 && shop.isDrawing(); ++i) Frames(1);
    Frames(20);
    Keep("shop_won");

    // Locked paints show their colour behind the lock: the blue one is blue there.
    shop.SelectColor();
    Frames(30);
    const glm::ivec3 lockedBlue = ColourOf(*shop.skinColor[1], Vec2(-60.0f, -60.0f));
    EXPECT_GT(lockedBlue.b, lockedBlue.r + 60) << "the locked blue paint shows blue behind its lock";
    // A paint won (the first is yellow) repaints the car pictures.
    shop.BuySkin();
    for (int i = 0; i < 60 * 6 && shop.isDrawing(); ++i) Frames(1);
    shop.SelectCars();
    Frames(30);
    Keep("shop_painted");
    const glm::ivec3 yellow = ColourOf(*shop.skin[0], Vec2(50.0f, -24.0f));  // on the body
    EXPECT_GT(yellow.r, 180);
    EXPECT_GT(yellow.g, 140);
    EXPECT_LT(yellow.b, 110) << "the car picture takes the yellow paint";

    // Short of coins: a tap on the buy button shakes it and says how many more it takes.
    GameManager::Instance()->SetMoney(100);
    shop.EnableUI();
    Frames(5);
    ASSERT_FALSE(shop.buyCar->interactable);
    const float restX = RectTransform::On(shop.buyCar->gameObject()).anchoredPosition().x;
    TapAt(shop.buyCar->gameObject());
    Frames(6);
    EXPECT_NE(RectTransform::On(shop.buyCar->gameObject()).anchoredPosition().x, restX) << "the button shakes";
    TextLabel* need = shop.buyCar->gameObject().GetComponent<ShortfallNotice>()->message.Get();
    ASSERT_TRUE(need && need->gameObject().activeInHierarchy());
    EXPECT_EQ(need->text, ShortfallNotice::MessageFor(UIShop::CarPrice(1) - 100));
    Frames(20);
    Keep("shop_short");
    Frames(40);
    EXPECT_EQ(RectTransform::On(shop.buyCar->gameObject()).anchoredPosition().x, restX) << "and comes to rest";

    // The menu's Shop button carries a badge exactly when the next item is affordable.
    Show(UISTATE::MENU);
    EXPECT_FALSE(menu.shopBadge->activeSelf());
    GameManager::Instance()->SetMoney(9000);
    Show(UISTATE::MENU);
    EXPECT_TRUE(menu.shopBadge->activeSelf());
    const glm::ivec3 badge = ColourOf(*menu.shopBadge, Vec2(-20.0f, 0.0f));
    EXPECT_GT(badge.r, badge.g + 100) << "the badge is red";
    Keep("menu_badge");

    Show(UISTATE::MENU);
    Show(UISTATE::INGAME);
    GameManager::Instance()->IsGameplay = true;
    engine.app().QueueFocus(false);
    Frames(30);
    ASSERT_NE(UIPause::Current(), nullptr);
    Keep("pause");
    UIPause::Current()->Resume();
    Frames(100);
    Keep("pause_countdown");
}

}  // namespace

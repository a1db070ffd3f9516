/*
 * Builds the menu, shop and dialog templates from the real assets and checks the structure their
 * screen code relies on: list sizes, references, child order, starting states and sprites that can
 * be found in their atlases. Nothing is ticked, so the values seen are those the templates have
 * right after being instantiated. Each test makes its own copies through the fixture, whose engine
 * exists before the asset root is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "screens/SkinButton.h"
#include "screens/UIMenu.h"
#include "screens/UIPause.h"
#include "screens/UISettings.h"
#include "screens/UIShop.h"
#include "platform/ui/UIRenderer.h"

namespace {

// What the menu, shop and dialog code takes for granted about their templates.
class MenuScreensContentTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(GAME_ASSET_DIR); }
    // A failed build is reported here with the template's name, but the test carries on and null
    // is returned, so callers still have to assert before dereferencing.
    template <class Screen>
    Screen* Make(const std::string& name) {
        auto made = Resources::Load<Template>("Prefabs/UI/" + name);
        GameObject* copy = made ? made->Instantiate(nullptr, false) : nullptr;
        Screen* screen = copy ? copy->GetComponent<Screen>() : nullptr;
        EXPECT_NE(screen, nullptr) << "Prefabs/UI/" << name;
        return screen;
    }
    // An empty reference fails before any lookup; otherwise the atlas name is turned into a path
    // and the sprite must be found in that atlas.
    static bool Drawable(const SpriteRef& sprite) {
        return !sprite.empty() && FindSprite(UIRenderer::AtlasPath(sprite.atlas), sprite.name) != nullptr;
    }
    Engine engine;
};

TEST_F(MenuScreensContentTest, TheMenuHasTenPipsAndAPictureForEachBand) {
    UIMenu* menu = Make<UIMenu>("MainMenu");
    ASSERT_NE(menu, nullptr);
    // Pips and environment pictures may be more than asked for, while the sprite and colour lists
    // must match their sizes exactly.
    ASSERT_GE(menu->progressImg.size(), 10u);
    for (const Ref<Image>& pip : menu->progressImg) EXPECT_TRUE(pip);
    ASSERT_EQ(menu->progressSpr.size(), 2u);
    ASSERT_EQ(menu->progressColor.size(), 3u);
    for (const SpriteRef& s : menu->progressSpr) EXPECT_TRUE(Drawable(s)) << s.name;
    ASSERT_GE(menu->enviSpr.size(), 5u);
    for (const SpriteRef& s : menu->enviSpr) EXPECT_TRUE(Drawable(s)) << s.name;
    ASSERT_TRUE(menu->currEnvi && menu->nextEnvi && menu->money && menu->level);
    EXPECT_NE(menu->currEnvi->transform().parent(), &menu->transform()) << "the picture needs a panel of its own";
    EXPECT_TRUE(menu->play && menu->settings && menu->shop);
}

TEST_F(MenuScreensContentTest, EachShopTabHasSixItemsMatchingTheUnlockOrder) {
    UIShop* shop = Make<UIShop>("Shop");
    ASSERT_NE(shop, nullptr);
    // A copy, because the sort below reorders it; the first item has to be checked before that.
    std::string order = shop->skinOrder;
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order.front(), '0') << "item 0 is owned from the start";
    // Sorting turns the check into one for a permutation: "024153" becomes "012345" and passes,
    // while "024453" becomes "023445" and fails for its repeated 4 and missing 1.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, "012345");
    ASSERT_EQ(shop->skinSpr.size(), 3u);
    for (const SpriteRef& s : shop->skinSpr) EXPECT_TRUE(Drawable(s)) << s.name;
    EXPECT_TRUE(Drawable(shop->selectedLockedSkin));
    // Holds references to the shop's own lists, so a Tab is valid only as long as the shop is. It
    // lets one loop check cars and colours alike.
    struct Tab {
        const char* name;
        const std::vector<Ref<GameObject>>& items;
        const std::vector<Ref<GameObject>>& used;
        const std::vector<Ref<Animator>>& anims;
        bool color;
    };
    for (const Tab& tab : {Tab{"cars", shop->skin, shop->usedSkinCheck, shop->skinAnim, false},
                           Tab{"colours", shop->skinColor, shop->usedSkinCheckColor, shop->skinAnimColor, true}}) {
        // The three lists run in parallel, with index i meaning the same item in each, so a
        // missing entry in one would shift or lose the marks of others.
        ASSERT_EQ(tab.items.size(), 6u) << tab.name;
        ASSERT_EQ(tab.used.size(), 6u) << tab.name;
        ASSERT_EQ(tab.anims.size(), 6u) << tab.name;
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::string(tab.name) + " item " + std::to_string(i));
            GameObject* item = tab.items[i].Get();
            ASSERT_NE(item, nullptr);
            Toggle* toggle = item->GetComponent<Toggle>();
            SkinButton* button = item->GetComponent<SkinButton>();
            ASSERT_TRUE(item->GetComponent<Image>() && toggle && button);
            EXPECT_EQ(button->selectedSkinToggle.Get(), toggle);
            EXPECT_EQ(button->isColor, tab.color);
            // The lock is found by position as the second child, so at least two children are
            // needed, and putting another child before it in the template breaks this.
            ASSERT_GE(item->transform().childCount(), 2);
            GameObject& lock = item->transform().GetChild(1)->gameObject();
            EXPECT_TRUE(lock.GetComponent<Image>());
            // The button's reference and the child position must lead to the same object, or the
            // two ways of reaching the lock would act on different things.
            EXPECT_EQ(button->locked.Get(), &lock);
            EXPECT_TRUE(lock.activeSelf()) << "locked until the shop's set-up says otherwise";
            EXPECT_FALSE(toggle->isOn());
            // The mark must be set as well as hidden; an unset reference fails too.
            EXPECT_TRUE(tab.used[i] && !tab.used[i]->activeSelf());
        }
    }
    EXPECT_TRUE(shop->toggleGroup && shop->toggleGroupColor);
    EXPECT_TRUE(shop->soldOut && shop->soldOutCar && shop->purchasing && shop->purchasingCar);
}

TEST_F(MenuScreensContentTest, DialogSwitchesStartOnAndTheDialogsCanClose) {
    UISettings* settings = Make<UISettings>("Settings");
    UIPause* pause = Make<UIPause>("Pause");
    ASSERT_TRUE(settings && pause);
    ASSERT_EQ(settings->toggleData.size(), 3u);  // sound, vibration, music
    for (const auto& s : settings->toggleData) {
        ASSERT_TRUE(s.toggle && s.handle && s.backgroundOn) << s.name;
        // A switch that starts on must also look on: the knob stands at its positive-state
        // position KNOB_X and the "on" background is fully opaque, so toggle and picture agree
        // before any tap.
        EXPECT_TRUE(s.toggle->isOn()) << s.name;
        EXPECT_FLOAT_EQ(s.handle->localPosition().x, UISettings::KNOB_X) << s.name;
        EXPECT_FLOAT_EQ(s.backgroundOn->color.a, 1.0f) << s.name;
    }
    ASSERT_EQ(pause->toggleData.size(), 3u);
    for (const auto& s : pause->toggleData) {
        ASSERT_TRUE(s.toggle && s.handle && s.backgroundOn) << s.name;
        EXPECT_TRUE(s.toggle->isOn()) << s.name;
        EXPECT_FLOAT_EQ(s.handle->localPosition().x, UIPause::KNOB_X) << s.name;
    }
    EXPECT_TRUE(pause->countdown && pause->resume && pause->home);
    // Loaded without Make because just the root's Animator matters here, whichever screen
    // component the dialog carries. A dialog lacking the "Close" state would have no closing
    // animation to play.
    for (const char* name : {"Settings", "Leave", "Pause"}) {
        auto made = Resources::Load<Template>(std::string("Prefabs/UI/") + name);
        GameObject* copy = made ? made->Instantiate(nullptr, false) : nullptr;
        Animator* anim = copy ? copy->GetComponent<Animator>() : nullptr;
        ASSERT_NE(anim, nullptr) << name;
        EXPECT_TRUE(anim->HasState("Close")) << name;
    }
    // The chain is dereferenced without checks; the assertions above have already shown that this
    // template builds with its UIPause and an Animator on the root.
    EXPECT_TRUE(Make<UIPause>("Pause")->gameObject().GetComponent<Animator>()->useRealTime)
        << "the pause dialog animates with the game stopped";
}

}  // namespace

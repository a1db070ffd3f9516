/*
 * Checks the shop's two tabs, cars and colours, from opening the screen to buying, selecting and
 * leaving. A Tab holds pointers to the members that belong to one tab, so the same test body runs
 * on both. A purchase goes from the tapped button to a draw, which RunDraw steps to its end while
 * counting highlight moves; the tests then compare the widgets, the game's state and the stored
 * record. Items are won in a fixed order, whatever the highlight passes over.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/UserData.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "screens/MenuFixture.h"
#include "screens/SkinButton.h"
#include "screens/SkinPreview.h"
#include "screens/UIShop.h"

namespace {

class UIShopTest : public MenuTest {
protected:
    // ReachMenu is checked with EXPECT_TRUE because gtest's ASSERT macros return without a value
    // and cannot be used in a function that returns a reference.
    UIShop& OpenShop() {
        EXPECT_TRUE(ReachMenu());
        Show(UISTATE::SHOP);
        return *UI().uiShop;
    }
    /// One tab's widgets, so that a case runs the same on cars and colours.
    struct Tab {
        const char* name;
        bool color;
        // Pointers to members, not to widgets: they are applied to a shop or game object at the
        // point of use, as in shop.*tab.locks, so one static Tab serves every test's own shop.
        Ref<Button> UIShop::*buy;
        Ref<TextLabel> UIShop::*price;
        Ref<GameObject> UIShop::*soldOut;
        Ref<GameObject> UIShop::*purchasing;
        std::vector<Ref<Image>> UIShop::*locks;
        std::vector<Ref<SkinButton>> UIShop::*buttons;
        std::vector<Ref<GameObject>> UIShop::*used;
        // Counts the items won by draws and leaves out item 0, which is owned from the start; two
        // bought means three owned.
        int (GameManager::*bought)() const;
        int (GameManager::*inUse)() const;
        std::vector<bool> GameManager::*flags;
        const char* flagKey;
        // The price is firstPrice + step * items bought, so the third car costs 2500 + 2 * 500 =
        // 3500.
        int firstPrice;
        int step;
    };
    static const Tab& Cars() {
        static const Tab tab{"cars", false, &UIShop::buyCar, &UIShop::priceCar, &UIShop::soldOutCar,
                             &UIShop::purchasingCar, &UIShop::lockedSkin, &UIShop::skinButton, &UIShop::usedSkinCheck,
                             &GameManager::TotalSkin, &GameManager::SkinUsed, &GameManager::skinBought,
                             "SaveSkinBought", 2500, 500};
        return tab;
    }
    static const Tab& Colors() {
        static const Tab tab{"colours", true, &UIShop::buySkin, &UIShop::price, &UIShop::soldOut,
                             &UIShop::purchasing, &UIShop::lockedSkinColor, &UIShop::skinButtonColor,
                             &UIShop::usedSkinCheckColor, &GameManager::TotalSkinColor, &GameManager::SkinUsedColor,
                             &GameManager::colorBought, "SaveColorBought", 750, 250};
        return tab;
    }
    /// The item whose lock image shows the draw's highlight, or -1.
    static int Highlighted(const UIShop& shop, const Tab& tab) {
        const auto& locks = shop.*tab.locks;
        for (size_t i = 0; i < locks.size(); ++i) {
            if (locks[i] && locks[i]->sprite == shop.selectedLockedSkin) return static_cast<int>(i);
        }
        return -1;
    }
    /// Runs a started draw to its end in 1/30 s frames (shorter than its quickest step); returns
    /// how often the highlight moved.
    int RunDraw(UIShop& shop, const Tab& tab) {
        int moves = 0, last = -1;
        // The limit of 300 frames, ten seconds of game time, keeps a draw that does not end from
        // hanging the test; the check after the loop reports it.
        for (int frame = 0; frame < 30 * 10 && shop.isDrawing(); ++frame) {
            const int now = Highlighted(shop, tab);
            // A frame without a highlight gives -1 and leaves last untouched, so a highlight that
            // goes out and returns on the same item is not counted as a move.
            if (now != -1 && now != last) ++moves;
            if (now != -1) last = now;
            engine->Tick(1.0 / 30.0);
        }
        EXPECT_FALSE(shop.isDrawing()) << "the draw never ended";
        return moves;
    }
};

TEST_F(UIShopTest, AFreshPlayerCanBuyNothingYet) {
    UIShop& shop = OpenShop();
    EXPECT_FALSE(shop.buyCar->interactable);
    EXPECT_FALSE(shop.buySkin->interactable);
    EXPECT_EQ(shop.price->text, "750");
    EXPECT_EQ(shop.priceCar->text, "2500");
    EXPECT_EQ(shop.playerCoin->text, "100");
    // Item 0 of each tab owned and in use, the rest locked.
    for (const Tab* tab : {&Cars(), &Colors()}) {
        const auto& buttons = shop.*tab->buttons;
        ASSERT_EQ(buttons.size(), 6u) << tab->name;
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(buttons[i]->IsLocked(), i != 0) << tab->name << " item " << i;
        EXPECT_TRUE((shop.*tab->used)[0]->activeSelf()) << tab->name;
    }
}

TEST_F(UIShopTest, ARestartOwnsTheFirstItemsOfTheOrderAndUsesTheStoredOnes) {
    UserData record;
    record.totalSkin = 2;       // items 0, 2 and 4
    record.skinUsed = 4;
    record.totalSkinColor = 4;  // items 0, 2, 4, 1 and 5
    record.skinUsedColor = 5;
    record.money = 4000;
    // The record must be stored before OpenShop, since the game takes its state from it on the way
    // to the menu.
    record.Save();
    UIShop& shop = OpenShop();
    // Owned items are item 0 plus the first entries of the draw order 2, 4, 1, 5, 3. With four
    // colours bought that gives 0, 2, 4, 1 and 5, and the next price is 750 + 4 * 250 = 1750. The
    // 4000 coins cover either tab's price, so both buttons are awake.
    const struct {
        const Tab* tab;
        std::vector<int> owned;
        int used;
        int price;
    } cases[] = {{&Cars(), {0, 2, 4}, 4, 3500}, {&Colors(), {0, 1, 2, 4, 5}, 5, 1750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab->name);
        for (int i = 0; i < 6; ++i) {
            const bool owned = std::find(c.owned.begin(), c.owned.end(), i) != c.owned.end();
            EXPECT_EQ((shop.*c.tab->buttons)[static_cast<size_t>(i)]->IsLocked(), !owned) << "item " << i;
            EXPECT_EQ((shop.*c.tab->used)[static_cast<size_t>(i)]->activeSelf(), i == c.used) << "item " << i;
        }
        EXPECT_EQ((shop.*c.tab->price)->text, std::to_string(c.price));
        EXPECT_TRUE((shop.*c.tab->buy)->interactable);
    }
    EXPECT_EQ(Game().skinPreview->activeSkinIndex, 4);
    EXPECT_EQ(Game().LevelController->playerMovement->skinID, 4);
}

TEST_F(UIShopTest, TheCarButtonWakesAtExactlyThePrice) {
    UIShop& shop = OpenShop();
    // SetMoney alone is not relied on to refresh the screen; EnableUI is called after each change.
    // The last amount, 749, also serves the check after the loop, where it is one coin short of
    // the first colour.
    for (const auto& [money, buyable] : {std::pair{2499, false}, std::pair{2500, true}, std::pair{749, false}}) {
        Game().SetMoney(money);
        shop.EnableUI();
        EXPECT_EQ(shop.buyCar->interactable, buyable) << money;
        EXPECT_EQ(shop.playerCoin->text, std::to_string(money));
    }
    EXPECT_FALSE(shop.buySkin->interactable);
    Game().SetMoney(750);
    shop.EnableUI();
    EXPECT_TRUE(shop.buySkin->interactable);
}

TEST_F(UIShopTest, FiveDrawsWinTwoFourOneFiveThreeWhateverTheHighlightShowed) {
    const int wins[] = {2, 4, 1, 5, 3};
    UIShop& shop = OpenShop();
    for (const Tab* tab : {&Cars(), &Colors()}) {
        // The shop opens on the cars, so the colour tab has to be selected, and given a frame,
        // before its buy button is tapped.
        if (tab->color) {
            shop.SelectColor();
            Tick();
        }
        // Enough for all five draws of a tab: the cars cost 2500 + 3000 + 3500 + 4000 + 4500 =
        // 17500 together, the colours 6250.
        Game().SetMoney(100000);
        shop.EnableUI();
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(std::string(tab->name) + " draw " + std::to_string(k + 1));
            const int before = Game().Money();
            const int cost = tab->firstPrice + tab->step * k;
            ClearPlays();
            ASSERT_TRUE((shop.*tab->buy)->interactable);
            TapOn((shop.*tab->buy)->gameObject());
            ASSERT_TRUE(shop.isDrawing());
            // The label drops at once; the stored money only when the item is won.
            EXPECT_EQ(shop.playerCoin->text, std::to_string(before - cost));
            EXPECT_EQ(Game().Money(), before);
            EXPECT_TRUE(UI().raycast->activeSelf());
            EXPECT_TRUE((shop.*tab->purchasing)->activeSelf());
            EXPECT_FALSE((shop.*tab->buy)->interactable);
            EXPECT_EQ(Plays("BuyButton"), 1);

            const int moves = RunDraw(shop, *tab);
            EXPECT_EQ(Plays("Random"), moves) << "the draw sound marks each move of the highlight";
            // By the fifth draw one locked item is left, so the highlight has nowhere else to go.
            if (k == 4) {
                EXPECT_EQ(moves, 1) << "the last item is a single highlight";
            }

            const int w = wins[k];
            EXPECT_EQ((Game().*tab->inUse)(), w);
            EXPECT_EQ((Game().*tab->bought)(), k + 1);
            EXPECT_EQ(Game().Money(), before - cost);
            EXPECT_TRUE((Game().*tab->flags)[static_cast<size_t>(w)]);
            // Each item has its own stored flag, its key made of the prefix and the index, such as
            // SaveSkinBought2.
            EXPECT_EQ(PlayerPrefs::GetInt(tab->flagKey + std::to_string(w), 0), 1);
            EXPECT_FALSE((shop.*tab->buttons)[static_cast<size_t>(w)]->IsLocked());
            EXPECT_TRUE((shop.*tab->used)[static_cast<size_t>(w)]->activeSelf());
            EXPECT_EQ(Highlighted(shop, *tab), -1);
            EXPECT_FALSE(UI().raycast->activeSelf());
            EXPECT_FALSE((shop.*tab->purchasing)->activeSelf());
            EXPECT_EQ(Plays("GetSkin"), 1);
            // The player's car wears the win at once.
            const PlayerMovement& car = *Game().LevelController->playerMovement;
            if (tab->color) {
                const MeshRenderer* body = car.skin->GetComponentInChildren<MeshRenderer>();
                ASSERT_NE(body, nullptr);
                // Materials are looked up by car first and then by colour. The car tab ran before
                // this one and left car 3 in use, so the colours are checked on that car and not
                // on the first.
                EXPECT_EQ(body->material, Game().carMats[static_cast<size_t>(Game().SkinUsed())].carMats[static_cast<size_t>(w)]);
            } else {
                EXPECT_EQ(car.skinID, w);
            }
            // Stored at once: the record a restart would read.
            const UserData stored = UserData::Load();
            EXPECT_EQ(tab->color ? stored.skinUsedColor : stored.skinUsed, w);
            EXPECT_EQ(stored.money, before - cost);
        }
        EXPECT_TRUE((shop.*tab->soldOut)->activeSelf());
        EXPECT_FALSE((shop.*tab->buy)->interactable);
        // The label still moves on after the fifth purchase, to 5000 for cars and 2000 for
        // colours, although nothing is left to buy.
        EXPECT_EQ((shop.*tab->price)->text, std::to_string(tab->firstPrice + tab->step * 5));
        // A sold-out tab starts nothing, even when asked directly.
        const int money = Game().Money();
        // Calling the method directly goes round the disabled button, so this checks that the
        // method itself refuses when nothing is left.
        tab->color ? shop.BuySkin() : shop.BuyCar();
        EXPECT_FALSE(shop.isDrawing());
        EXPECT_EQ(Game().Money(), money);
    }
}

TEST_F(UIShopTest, SelectingAnOwnedItemStoresItAtOnceAndShowsItInThePreview) {
    UIShop& shop = OpenShop();
    Game().SetMoney(100000);
    shop.EnableUI();
    TapOn(shop.buyCar->gameObject());
    RunDraw(shop, Cars());
    ASSERT_EQ(Game().SkinUsed(), 2);

    // Back to the first car, then to the won one again: the group follows every choice.
    for (int pick : {0, 2, 0}) {
        ClearPlays();
        TapOn(*shop.skin[static_cast<size_t>(pick)]);
        EXPECT_EQ(Game().SkinUsed(), pick);
        EXPECT_EQ(UserData::Load().skinUsed, pick);
        EXPECT_EQ(Plays("Accept"), 1);
        EXPECT_TRUE(shop.usedSkinCheck[static_cast<size_t>(pick)]->activeSelf());
        EXPECT_FALSE(shop.usedSkinCheck[static_cast<size_t>(2 - pick)]->activeSelf());
        EXPECT_EQ(shop.skinImg[static_cast<size_t>(pick)]->sprite, shop.skinSpr[1]);
        EXPECT_EQ(shop.skinImg[static_cast<size_t>(2 - pick)]->sprite, shop.skinSpr[0]);
        ASSERT_TRUE(Game().skinPreview);
        EXPECT_EQ(Game().skinPreview->activeSkinIndex, pick);
        // The car on the stage behind the menu wears it at once.
        ASSERT_TRUE(Game().LevelController && Game().LevelController->playerMovement);
        EXPECT_EQ(Game().LevelController->playerMovement->skinID, pick);
    }
    // A locked item cannot be picked.
    TapOn(*shop.skin[4]);
    // Item 0 was the last pick in the loop, so the tap on locked item 4 must leave it in use.
    EXPECT_EQ(Game().SkinUsed(), 0);
}

TEST_F(UIShopTest, HomeReturnsToTheMenuAfterAThirdOfASecond) {
    UIShop& shop = OpenShop();
    TapOn(shop.backHome->gameObject());
    // The two waits enclose the delay: 0.3 s after the tap the shop is still the current screen,
    // and by 0.4 s the menu has taken over.
    Run(0.3);
    EXPECT_EQ(UI().currState, UISTATE::SHOP);
    Run(0.1);
    EXPECT_EQ(UI().currState, UISTATE::MENU);
    EXPECT_FALSE(UI().shop->activeSelf());
}

}  // namespace

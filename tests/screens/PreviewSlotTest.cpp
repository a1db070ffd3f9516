/*
 * Takes the game from the menu to the shop and back, checking at each stop which slot's camera is
 * live and which preview model is active. SlotOf picks a screen's car or paint slot, and Filming
 * reads that slot's camera. The steps run in order on one game, so each starts from the screen and
 * tab the previous one left.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "screens/MenuFixture.h"
#include "screens/PreviewSlot.h"
#include "screens/SkinPreview.h"
#include "screens/UIShop.h"

namespace {

using PreviewSlotTest = MenuTest;

// Passing true includes inactive children, which matters because the shop's slots are fetched
// before the test shows the shop.
PreviewSlot* SlotOf(const Ref<GameObject>& screen, bool color) {
    for (PreviewSlot* slot : screen->GetComponentsInChildren<PreviewSlot>(true))
        if (slot->colorPreview == color) return slot;
    return nullptr;
}

// A slot without a camera counts as not filming, the same as one whose camera is switched off.
bool Filming(const PreviewSlot* slot) { return slot->camera() && slot->camera()->gameObject().activeSelf(); }

TEST_F(PreviewSlotTest, TheScreenOnTopFilmsThePreviewAndItWearsTheCarInUse) {
    ASSERT_TRUE(ReachMenu());
    PreviewSlot* menuSlot = SlotOf(UI().mainMenu, false);
    PreviewSlot* shopCars = SlotOf(UI().shop, false);
    PreviewSlot* shopPaints = SlotOf(UI().shop, true);
    ASSERT_TRUE(menuSlot && shopCars && shopPaints);
    SkinPreview& models = *Game().skinPreview;
    SkinPreview& paints = *Game().skinPreviewColor;
    ASSERT_EQ(models.skinObj.size(), Game().skins.size()) << "the models come from the game manager's cars";
    EXPECT_TRUE(Filming(menuSlot));
    EXPECT_TRUE(models.gameObject().activeSelf());
    EXPECT_FALSE(paints.gameObject().activeSelf()) << "no screen shows the paint preview yet";
    EXPECT_EQ(menuSlot->GetComponent<Image>()->sprite.name, "view");

    Show(UISTATE::SHOP);  // over the menu, which stays up beneath
    EXPECT_TRUE(Filming(shopCars));
    EXPECT_FALSE(Filming(menuSlot)) << "the covered menu's picture waits";
    // Set before the paint tab opens, so the material check below expects carMats[3].
    Game().SetSkinUsedColor(3);
    UI().uiShop->SelectColor();
    Tick();
    EXPECT_TRUE(Filming(shopPaints));
    EXPECT_TRUE(paints.gameObject().activeSelf());
    EXPECT_EQ(paints.activeSkinIndex, Game().SkinUsed());
    ASSERT_FALSE(paints.carRender.empty());
    EXPECT_EQ(paints.carRender[0]->material, paints.carMats[0].carMats[3]);

    Show(UISTATE::MENU);
    EXPECT_TRUE(Filming(menuSlot));
    EXPECT_FALSE(paints.gameObject().activeSelf());
    EXPECT_TRUE(models.gameObject().activeSelf());
}

}  // namespace

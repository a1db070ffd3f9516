/*
 * Checks the turning car preview and the button that unlocks a paint. The preview is built by hand
 * from three models, so the tests know which renderer belongs to which slot. SetSkin picks the
 * visible model, SetSkinColor swaps materials on the listed renderers, and the turning runs on
 * game time. UnlockSkin changes the flags in GameManager and writes them to the stored settings,
 * so that test opens a store first.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "screens/SkinButton.h"
#include "screens/SkinPreview.h"
#include "support/EngineFixture.h"
#include "support/TempStore.h"

namespace {

// Builds a preview with three models, of which only the first two are listed for painting.
class SkinPreviewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& root = GameObject::Create("Preview");
        preview = &root.AddComponent<SkinPreview>();
        for (int i = 0; i < 3; ++i) {
            GameObject& model = GameObject::Create("Model" + std::to_string(i), &root.transform());
            preview->skinObj.push_back(&model);
            MeshRenderer& body = model.AddComponent<MeshRenderer>();
            renderers.push_back(&body);
            // The third model gets a renderer but no entry in carRender or carMats, so a painter
            // that walks the models and not the list would be caught. The two lists must grow
            // together, since they share an index.
            if (i < 2) {
                preview->carRender.push_back(&body);
                SkinPreview::CarMaterial paints;
                // Six separate materials per car, indexes 0 to 5, so index 9 used later is out of
                // range.
                for (int c = 0; c < 6; ++c) paints.carMats.push_back(Material::Make(Color(0.1f * c, 0, 0, 1)));
                preview->carMats.push_back(paints);
            }
        }
    }
    SkinPreview* preview = nullptr;
    // Same order as skinObj, but it also holds the renderer that is not listed.
    std::vector<MeshRenderer*> renderers;
};

TEST_F(SkinPreviewTest, OneModelShownAndOnlyTheListedRenderersPainted) {
    // Shows another model first, so that the next call has one to hide.
    preview->SetSkin(2);
    preview->SetSkin(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(preview->skinObj[i]->activeSelf(), i == 1) << i;
    EXPECT_EQ(preview->activeSkinIndex, 1);

    const MaterialHandle unlisted = renderers[2]->material;
    // Paints both listed cars, though only model 1 is visible: a hidden car already has the colour
    // when it is shown.
    preview->SetSkinColor(4);
    EXPECT_EQ(renderers[0]->material, preview->carMats[0].carMats[4]);
    EXPECT_EQ(renderers[1]->material, preview->carMats[1].carMats[4]);
    EXPECT_EQ(renderers[2]->material, unlisted);
    preview->SetSkinColor(9);  // no such paint: left as it was
    EXPECT_EQ(renderers[0]->material, preview->carMats[0].carMats[4]);
}

TEST_F(SkinPreviewTest, TurnsFiftyDegreesASecondInGameTime) {
    // 50 frames of 0.02 s make one second, hence 50 degrees. The tolerance of one degree covers a
    // frame's worth of turning.
    Tick(50, 0.02);
    EXPECT_NEAR(preview->transform().localEulerAngles().y, 50.0f, 1.0f);
    Time::SetTimeScale(0.0f);
    Tick(50, 0.02);
    EXPECT_NEAR(preview->transform().localEulerAngles().y, 50.0f, 1.0f);
    preview->gameObject().SetActive(false);  // hidden: holds its angle
    Time::SetTimeScale(1.0f);
    // Half a second, which would add 25 degrees if the hidden preview went on turning.
    Tick(25, 0.02);
    EXPECT_NEAR(preview->transform().localEulerAngles().y, 50.0f, 1.0f);
}

TEST_F(SkinPreviewTest, WinningAColourStoresOnlyTheColourFlags) {
    TempFolder folder;
    ASSERT_TRUE(PlayerPrefs::Open(folder.File("settings.db")));
    GameManager* gm = GameManager::Instance();
    // Six flags with only the first item owned, for skins and paints alike, so a write to the
    // wrong list is visible.
    gm->skinBought = {true, false, false, false, false, false};
    gm->colorBought = gm->skinBought;
    GameObject& item = GameObject::Create("Item");
    SkinButton& button = item.AddComponent<SkinButton>();
    // Makes the button unlock in colorBought; skinID is then the index into that list.
    button.isColor = true;
    button.skinID = 4;
    button.UnlockSkin();
    EXPECT_TRUE(gm->colorBought[4]);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveColorBought4", 0), 1);
    // The default of -1 tells a stored 0 from a missing key: flags that are still locked are
    // written as well.
    EXPECT_EQ(PlayerPrefs::GetInt("SaveColorBought3", -1), 0);
    EXPECT_EQ(gm->skinBought, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveSkinBought4"));
    // One past the last valid index, 5.
    button.skinID = 6;  // no such item: nothing written, nothing broken
    button.UnlockSkin();
    EXPECT_EQ(gm->colorBought.size(), 6u);
    // Closes the store while the folder that holds its file still exists; the folder goes at the
    // end of the scope.
    PlayerPrefs::Close();
}

}  // namespace

/*
 * Checks how the lists of owned skins and colours travel between GameManager and the key store,
 * one integer key per item, made of a prefix and the item's index. Loading lays stored values over
 * whatever the lists hold, so the start values must be in place first. Saving only changes the
 * store in memory; the file follows with the next record save or at a restart.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/StoreFixture.h"
#include "core/UserData.h"
#include "platform/scene/Engine.h"

namespace {

class PurchaseFlagsTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        manager = GameManager::Instance();
        // As at start-up: six of each, the first owned.
        manager->skinBought = {true, false, false, false, false, false};
        manager->colorBought = {true, false, false, false, false, false};
    }

    GameManager* manager = nullptr;
};

TEST_F(PurchaseFlagsTest, StoredFlagsOverrideAndMissingKeysKeepTheStartValue) {
    // Only item 3 has a key, so item 0 must stay owned from its start value and the rest stay
    // unowned.
    PlayerPrefs::SetInt("SaveSkinBought3", 1);
    manager->LoadSkinBought();
    EXPECT_EQ(manager->skinBought, (std::vector<bool>{true, false, false, true, false, false}));

    // A stored 0 also overrides, taking away an item that was owned at the start.
    PlayerPrefs::SetInt("SaveSkinBought0", 0);
    PlayerPrefs::SetInt("SaveColorBought2", 2);  // anything but 1 is false
    manager->LoadSkinBought();
    manager->LoadColorBought();
    EXPECT_FALSE(manager->skinBought[0]);
    EXPECT_EQ(manager->colorBought, (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(PurchaseFlagsTest, SavingWritesEveryFlagUnflushedUntilTheNextRecordSave) {
    manager->colorBought[4] = true;
    manager->colorBought.push_back(true);  // the bound is the list's length
    manager->SaveColorBought();
    for (int i = 0; i < 7; ++i) {
        const std::string key = "SaveColorBought" + std::to_string(i);
        const bool owned = i == 0 || i == 4 || i == 6;
        // The default of -1 tells a key that was never written from one that holds 0.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), owned ? 1 : 0) << key;
        EXPECT_FALSE(ReadCommitted(file, key).has_value()) << key << " was flushed";
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveSkinBought0"));
    // Saving even a default record commits the pending flags along with it.
    UserData().Save();
    EXPECT_EQ(ReadCommitted(file, "SaveColorBought4"), "1");
}

TEST_F(PurchaseFlagsTest, AWonItemSurvivesAnExitWithoutARecordSave) {
    manager->skinBought[2] = true;
    manager->SaveSkinBought();
    Restart();  // the game closing and starting again
    // Puts the list back to its start values, so that item 2 can only come back from the store.
    manager->skinBought = {true, false, false, false, false, false};
    manager->LoadSkinBought();
    EXPECT_TRUE(manager->skinBought[2]);
}

}  // namespace

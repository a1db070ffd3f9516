#pragma once

#include <gtest/gtest.h>

#include "platform/data/KeyValueStore.h"
#include "platform/data/PlayerPrefs.h"
#include "support/TempStore.h"

/// Every test gets the engine-wide stored settings on a fresh file of its own.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(file)); }
    void TearDown() override { PlayerPrefs::Close(); }
    /// Flushes, then reopens the file as the next run of the game would.
    void Restart() {
        ASSERT_TRUE(PlayerPrefs::Close());
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }

    TempFolder folder;
    std::string file = folder.File("settings.db");
};

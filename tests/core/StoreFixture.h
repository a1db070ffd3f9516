#pragma once

#include <gtest/gtest.h>

#include "platform/data/KeyValueStore.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/scene/Engine.h"
#include "support/TempStore.h"

/// Every test gets an engine whose stored settings are on a fresh file of their own.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(file)); }
    /// Flushes, then reopens the file as the next run of the game would.
    void Restart() {
        ASSERT_TRUE(PlayerPrefs::Close());
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }

    TempFolder folder;
    std::string file = folder.File("settings.db");
    Engine engine;
};

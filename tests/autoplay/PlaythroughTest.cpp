// Three whole loops of the game played by the bot through the pointer, in an
// engine of the test's own with no window. After each loop the store, read as
// another program would read it, must hold what the rules say: the money grown by
// the race's reward less what the shop was paid, the level one higher after a
// placing of 1 to 3 and unchanged otherwise, the item won in the shop being the
// next of the unlock order with its purchase flag set, and the selection stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "core/GameBoot.h"
#include "core/UserData.h"
#include "platform/data/KeyValueStore.h"
#include "platform/host/DesktopHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/TempStore.h"

namespace {

constexpr const char* kUnlockOrder = "024153";

UserData StoredRecord(const std::string& file) {
    const auto text = ReadCommitted(file, UserData::kKey);
    EXPECT_TRUE(text.has_value()) << "no player record in the store";
    std::string problems;
    UserData record = UserData::FromJson(text.value_or(""), &problems);
    EXPECT_EQ(problems, "");
    return record;
}

bool StoredFlag(const std::string& file, const std::string& key) { return ReadCommitted(file, key) == "1"; }

TEST(Playthrough, ThreeLoopsLeaveTheStoreAsTheRulesSay) {
    TempFolder folder;
    const std::string file = folder.File("settings.db");
    UserData start;
    start.money = 3300;  // a car in the first loop, a colour when the money allows
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetString(UserData::kKey, start.ToJson());
        ASSERT_TRUE(store.Flush());
    }

    EngineConfig config;
    config.randomSeed = 4242;
    Engine engine(config);
    LaunchOptions options;
    options.headless = true;
    options.dataFile = file;
    options.assetDir = GAME_ASSET_DIR;
    DesktopHost host(engine, options);
    ASSERT_TRUE(host.Open());
    GameBoot boot(engine, options);
    ASSERT_TRUE(boot.Start());

    AutoPlayer::Settings settings;
    settings.loops = 3;
    settings.quitWhenDone = false;
    AutoPlayer& bot = GameObject::Create("AutoPlayer").AddComponent<AutoPlayer>(settings);

    UserData before = StoredRecord(file);
    std::vector<RaceRecord> loops;
    bot.onLoop = [&](const RaceRecord& loop) {
        SCOPED_TRACE("loop " + std::to_string(loop.loop) + ": " + loop.ToJsonLine());
        loops.push_back(loop);
        const UserData after = StoredRecord(file);
        int paid = 0;
        if (loop.boughtCar >= 0) {
            paid += 500 * before.totalSkin + 2500;
            EXPECT_EQ(after.totalSkin, before.totalSkin + 1);
            EXPECT_EQ(loop.boughtCar, kUnlockOrder[before.totalSkin + 1] - '0') << "the next car of the unlock order";
            EXPECT_TRUE(StoredFlag(file, "SaveSkinBought" + std::to_string(loop.boughtCar)));
        } else {
            EXPECT_EQ(after.totalSkin, before.totalSkin);
        }
        if (loop.boughtColor >= 0) {
            paid += 250 * before.totalSkinColor + 750;
            EXPECT_EQ(after.totalSkinColor, before.totalSkinColor + 1);
            EXPECT_EQ(loop.boughtColor, kUnlockOrder[before.totalSkinColor + 1] - '0') << "the next colour of the unlock order";
            EXPECT_TRUE(StoredFlag(file, "SaveColorBought" + std::to_string(loop.boughtColor)));
        } else {
            EXPECT_EQ(after.totalSkinColor, before.totalSkinColor);
        }
        EXPECT_EQ(after.money, before.money - paid + loop.reward);
        EXPECT_EQ(after.level, before.level + (loop.placing >= 1 && loop.placing <= 3 ? 1 : 0)) << "placing " << loop.placing;
        // The selection made by a tap after the purchase is what the store keeps.
        const int car = loop.selectedCar >= 0 ? loop.selectedCar : loop.boughtCar >= 0 ? loop.boughtCar : before.skinUsed;
        const int colour = loop.selectedColor >= 0 ? loop.selectedColor
                           : loop.boughtColor >= 0 ? loop.boughtColor
                                                   : before.skinUsedColor;
        EXPECT_EQ(after.skinUsed, car);
        EXPECT_EQ(after.skinUsedColor, colour);
        EXPECT_FALSE(after.tutorial) << "the bot closed the tutorial in the first race";
        // The race's figures: a won race was led from some second on, and not from the start.
        if (loop.placing == 1 && !loop.destroyed) {
            EXPECT_GT(loop.leadFrom, 0.0);
            EXPECT_LT(loop.leadFrom, loop.raceSeconds);
        }
        EXPECT_GE(loop.placingAt33, 1);
        EXPECT_LE(loop.placingAt66, 9);
        const std::string line = loop.ToJsonLine();
        for (const char* key : {"\"leadFrom\":", "\"placingAt33\":", "\"placingAt66\":"})
            EXPECT_NE(line.find(key), std::string::npos) << key;
        before = after;
    };

    // Three loops take a few minutes of game time; the bot gives up on its own when stuck.
    for (int frame = 0; frame < 60 * 60 * 20 && !bot.done() && !bot.failed(); ++frame) engine.Tick(1.0 / 60.0);
    ASSERT_FALSE(bot.failed());
    ASSERT_EQ(loops.size(), 3u);
    bool shopped = false;
    for (const RaceRecord& loop : loops) shopped = shopped || loop.boughtCar >= 0 || loop.boughtColor >= 0;
    EXPECT_TRUE(shopped) << "the shop was never used";
}

}  // namespace

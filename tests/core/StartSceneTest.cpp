/*
 * Loads the start scene through GameBoot and checks what the game needs from it, first with the
 * built assets and then with start scenes that are malformed or absent. Each test has a live
 * Engine before it sets the resource root and loads. A null result from LoadStartScene means
 * failure, and the scene then holds a data error screen instead.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/AdsManager.h"
#include "core/DataErrorScreen.h"
#include "core/GameManager.h"
#include "screens/UIManager.h"
#include "core/GameBoot.h"
#include "platform/scene/Engine.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/ui/TextLabel.h"

namespace {

TEST(StartScene, TheBuiltStartSceneHoldsTheManagers) {
    Engine engine;
    Resources::SetRoot(GAME_ASSET_DIR);
    LogCapture log;
    GameObject* scene = GameBoot::LoadStartScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->GetComponentInChildren<AdsManager>(), nullptr);
    // A non-null scene does not by itself show that loading went quietly, so the log is searched
    // as well.
    EXPECT_FALSE(log.Contains("start scene"));
}

TEST(StartScene, TheGameManagerAndScreenManagerHaveWhatTheGameReads) {
    Engine engine;
    Resources::SetRoot(GAME_ASSET_DIR);
    GameObject* scene = GameBoot::LoadStartScene();
    ASSERT_NE(scene, nullptr);
    GameManager* game = scene->GetComponentInChildren<GameManager>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->cam && game->camMove && game->objectParent && game->optimizer);
    EXPECT_TRUE(game->skinPreview && game->skinPreviewColor);
    ASSERT_GE(game->enemyPoints.size(), 8u) << "one start point per rival";
    for (const auto& point : game->enemyPoints) EXPECT_TRUE(point);
    EXPECT_FALSE(game->skins.empty());
    ASSERT_EQ(game->carMats.size(), game->skins.size()) << "paints for every car model";
    for (const auto& paints : game->carMats) {
        EXPECT_GE(paints.carMats.size(), 6u);
        for (const auto& paint : paints.carMats) EXPECT_TRUE(paint);
    }
    // Strictly less, because equal speeds would make the divisor zero.
    EXPECT_LT(game->minSpeed, game->maxSpeed) << "the car divides by their difference";
    EXPECT_LT(game->gravity, 0.0f) << "gravity pulls down";
    UIManager* ui = scene->GetComponentInChildren<UIManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->canvas);
}

TEST(StartScene, ABrokenOrMissingStartSceneShowsTheDataErrorScreen) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("start_scene_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Scenes");
    for (const char* text : {"{ \"children\": [ {\"components\": {\"NoSuchManager\": {}}} ] }", "{ not json", ""}) {
        SCOPED_TRACE(text);
        // A new engine for each text, so that an error screen left by the previous round cannot
        // satisfy the search below.
        Engine engine;
        std::filesystem::remove(dir / "Scenes/Main.json");
        // When nothing is written here, the removal above leaves Main.json absent, which is the
        // missing-scene case. The temporary stream closes at the end of the statement, so the text
        // is on disk before loading starts.
        if (*text) std::ofstream(dir / "Scenes/Main.json") << text;
        Resources::SetRoot(dir.string());
        LogCapture log;
        EXPECT_EQ(GameBoot::LoadStartScene(), nullptr);
        EXPECT_TRUE(log.Contains("Scenes/Main"));
        EXPECT_TRUE(log.Contains("data error screen"));
        GameObject* screen = engine.scene().FindByName("Data Error Screen");
        ASSERT_NE(screen, nullptr) << "the player is told, not left with an empty world";
        bool titled = false;
        for (TextLabel* label : screen->GetComponentsInChildren<TextLabel>())
            titled = titled || label->text == DataErrorScreen::kTitle;
        EXPECT_TRUE(titled);
        // Runs one frame with the error screen up, so its components are updated as well as
        // created.
        engine.Tick(0.02);
    }
    // The root still names the temporary folder, so it is pointed elsewhere before that folder is
    // deleted.
    Resources::SetRoot("assets");
    std::filesystem::remove_all(dir);
}

}  // namespace

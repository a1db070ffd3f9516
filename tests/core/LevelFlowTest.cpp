/*
 * Runs level loading against a throwaway asset folder of minimal templates whose object names
 * reveal which file was picked. LoadLevel is a routine: it resets the race state as soon as it
 * starts, then needs engine ticks to replace the environment and the shortcut. The pure choices,
 * stage for a level and shortcut theme for a stage, are tested without a load. The remaining tests
 * cover repeated loads, the template cache and the fallbacks for files that are absent or broken.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/LevelController.h"
#include "race/LevelControllerShortcut.h"
#include "services/Const.h"
#include "support/TempStore.h"

namespace {

// An asset folder of its own: tiny stage and shortcut templates named after their
// path, so a test can see which one a load picked.
class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        PhysicsWorld::Start(*engine);
        ASSERT_TRUE(PlayerPrefs::Open(folder.File("settings.db")));
        // The resource cache is shared by the whole process, so templates from the previous test's
        // folder must go before the root points to a new one.
        Resources::ClearCache();
        Resources::SetRoot(folder.File("assets"));
        for (int s = 1; s <= Const::TOTAL_LEVEL; ++s) WriteStage(s);
        for (const std::string* theme : {&Const::ENVIRONMENT_PATH_BEACH, &Const::ENVIRONMENT_PATH_DESERT,
                                         &Const::ENVIRONMENT_PATH_JUNGLE, &Const::ENVIRONMENT_PATH_MOUNTAIN,
                                         &Const::ENVIRONMENT_PATH_SNOW}) {
            // Five variants for each theme, numbered 1 to 5, match the range from which a load
            // draws.
            for (int n = 1; n <= 5; ++n) {
                const std::string path = *theme + std::to_string(n);
                Write(path, R"({"name": ")" + Leaf(path) + R"(", "components": {"LevelControllerShortcut": {}}})");
            }
        }
        game = &GameObject::Create("GameManager").AddComponent<GameManager>();
    }
    // The game object lives in the engine's scene, so the raw pointer in game must not be used
    // after this.
    void TearDown() override { engine.reset(); }

    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is returned.
    static std::string Leaf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = folder.path() / "assets" / (path + ".json");
        // Asset paths contain subfolders, and an ofstream does not create them. Writing an
        // existing path again replaces its content, which the broken-stage test uses.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void WriteStage(int s) {
        Write(Const::STAGE_PATH + std::to_string(s),
              R"({"name": "Stage)" + std::to_string(s) + R"(", "components": {"LevelController": {}}})");
    }
    void RemoveStage(int s) {
        // Removing a file that is already gone is no error, so this can be called repeatedly for
        // the same stage.
        std::filesystem::remove(folder.path() / "assets" / (Const::STAGE_PATH + std::to_string(s) + ".json"));
    }

    /// Runs one whole level load.
    void Load() {
        RoutineHandle load = game->StartRoutine(game->LoadLevel());
        // The limit of 20 ticks, 0.4 s of game time, makes a routine that never ends fail the test
        // instead of hanging it. The assertion after it leaves only this helper; the calling test
        // carries on.
        for (int i = 0; i < 20 && load.IsRunning(); ++i) engine->Tick(0.02);
        ASSERT_FALSE(load.IsRunning());
    }
    // The reference tests false once its object is destroyed, hence the "(none)" for a level
    // without an environment.
    std::string StageName() const { return game->environment ? game->environment->name : "(none)"; }

    TempFolder folder;
    std::unique_ptr<Engine> engine;
    GameManager* game = nullptr;
};

TEST_F(LevelFlowTest, ShortcutPathsFollowTheBandOfEachDraw) {
    // Per band of stages, the piece each of the five draws gives.
    struct Band {
        int first, last;
        const char* pieces[5];
    };
    // The column is the draw, 0 to 4. A theme listed twice in a row is twice as likely if draws
    // are even: stages 1 to 10 give Desert for draws 0 and 2.
    const Band bands[] = {{1, 10, {"Desert", "Mountain", "Desert", "Beach", "Snow"}},
                          {11, 20, {"Jungle", "Beach", "Desert", "Beach", "Snow"}},
                          {21, 30, {"Jungle", "Mountain", "Jungle", "Beach", "Snow"}},
                          {31, 40, {"Jungle", "Mountain", "Desert", "Snow", "Snow"}},
                          {41, 50, {"Jungle", "Mountain", "Desert", "Beach", "Mountain"}}};
    for (const Band& band : bands) {
        // Both ends and the middle of each band, for example 11, 15 and 20, so a boundary that is
        // off by one shows up.
        for (int s : {band.first, (band.first + band.last) / 2, band.last}) {
            for (int a = 0; a < 5; ++a) {
                // The path stops at "_0"; the variant digit is appended later, giving names such
                // as Shortcut_Desert_03.
                EXPECT_EQ(GameManager::ShortcutPathFor(a, s),
                          std::string("Prefabs/Shortcut/Shortcut_") + band.pieces[a] + "_0")
                    << "stage " << s << ", draw " << a;
            }
        }
    }
}

TEST_F(LevelFlowTest, StageFiftyIsPlayedOnceThenEarlierStagesAreDrawn) {
    EXPECT_EQ(GameManager::StageForLevel(1), 1);
    EXPECT_EQ(GameManager::StageForLevel(50), 50);
    std::set<int> drawn;
    for (int level : {51, 52, 100, 100000}) {
        // Altogether 1600 draws over 49 stages, about 33 for each if they are even, so missing one
        // by chance is very unlikely. The checks below also establish that stage 50 does not come
        // back.
        for (int i = 0; i < 400; ++i) drawn.insert(GameManager::StageForLevel(level));
    }
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 49);
    EXPECT_EQ(drawn.size(), 49u);
}

TEST_F(LevelFlowTest, TheFirstLoadStandsInAnEnvironmentThenBuildsStageAndShortcut) {
    // Every value set here differs from what the reset should leave, so a field that the load
    // forgets keeps its old value and fails a check.
    game->userData.level = 12;
    game->IsGameplay = true;
    game->TempMoney = 40;
    game->TempRank = 2;
    game->TempKill = 3;
    game->FinishCount = 5;
    game->TempMultiplier = 3.0f;
    Time::SetTimeScale(0.2f);
    Time::SetFixedDeltaTime(0.004f);
    // Starting the routine runs it up to its first wait, so the checks that follow see the reset
    // and the temporary environment without a single tick.
    RoutineHandle load = game->StartRoutine(game->LoadLevel());
    // The reset is immediate, before the first step wait.
    EXPECT_FALSE(game->IsGameplay);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(game->TempKill, 9);
    EXPECT_EQ(game->FinishCount, 1);
    EXPECT_EQ(game->TempMoney, 0);
    EXPECT_EQ(game->TempRank, 9);
    EXPECT_EQ(game->TempMultiplier, 1.0f) << "a race that ends by destruction pays at x1";
    ASSERT_TRUE(game->environment);
    EXPECT_EQ(game->environment->name, "Environment");
    // Kept to verify that the temporary environment is destroyed, not merely replaced in the
    // game's field.
    Ref<GameObject> standIn = game->environment;
    for (int i = 0; i < 20 && load.IsRunning(); ++i) engine->Tick(0.02);
    EXPECT_FALSE(standIn);
    EXPECT_EQ(StageName(), "Stage12");
    ASSERT_TRUE(game->LevelController);
    // The controller must sit on the stage object itself, not on a leftover from another level.
    EXPECT_EQ(&game->LevelController->gameObject(), game->environment.Get());
    ASSERT_TRUE(game->shortcut && game->LevelControllerShortcut);
    EXPECT_EQ(game->shortcut->transform().position(), Vec3(-5000.0f, 0.0f, 0.0f));
    const std::string piece = game->shortcut->name;
    // Level 12 is in the band of stages 11 to 20, whose draws give Jungle, Beach, Desert or Snow;
    // Mountain would mean the wrong band was used.
    EXPECT_TRUE(piece.starts_with("Shortcut_Jungle_0") || piece.starts_with("Shortcut_Beach_0") ||
                piece.starts_with("Shortcut_Desert_0") || piece.starts_with("Shortcut_Snow_0"))
        << piece;
    const char n = piece.back();
    EXPECT_TRUE(n >= '1' && n <= '5') << piece;
}

TEST_F(LevelFlowTest, EachLoadReplacesTheStageAndTheShortcut) {
    game->userData.level = 3;
    Load();
    // These references turn false when their objects are destroyed, which is how the test sees
    // that the old level is really gone.
    Ref<GameObject> firstStage = game->environment;
    Ref<GameObject> firstShortcut = game->shortcut;
    game->userData.level = 4;
    Load();
    EXPECT_FALSE(firstStage);
    EXPECT_FALSE(firstShortcut);
    EXPECT_EQ(StageName(), "Stage4");
    EXPECT_EQ(engine->scene().FindAll<LevelController>().size(), 1u);
    EXPECT_EQ(engine->scene().FindAll<LevelControllerShortcut>().size(), 1u);
}

TEST_F(LevelFlowTest, ASessionOverManyStagesKeepsOnlyTheCurrentStageLoaded) {
    game->userData.level = 3;
    Load();
    // Held weakly so that the test does not keep the template alive itself; once the cache lets
    // go, the pointer expires.
    const std::weak_ptr<Template> third = Resources::Load<Template>(Const::STAGE_PATH + "3");
    ASSERT_FALSE(third.expired());
    game->userData.level = 4;
    Load();
    EXPECT_TRUE(third.expired()) << "the previous stage's template went with it";
    EXPECT_FALSE(std::weak_ptr<Template>(Resources::Load<Template>(Const::STAGE_PATH + "4")).expired());
    // Taken after a normal load as the yardstick. Levels 5 to 14 bring ten new stages and fresh
    // shortcut draws, so templates that were kept would push the count above it.
    const size_t cached = Resources::CachedCount();
    for (int level = 5; level <= 14; ++level) {
        game->userData.level = level;
        Load();
        EXPECT_LE(Resources::CachedCount(), cached) << "level " << level;
    }
}

TEST_F(LevelFlowTest, AMissingOrBrokenStageIsReplacedByStageOne) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
    };
    // The second text is JSON cut off in the middle; the third is a valid template that cannot
    // serve as a stage because it lacks the controller.
    const Case cases[] = {{"missing", ""},
                          {"not a template", "{ \"name\": "},
                          {"no level controller", R"({"name": "Stage7"})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a stage 7 template cached by an earlier pass could hide the file that this
        // pass prepares.
        Resources::ClearCache();
        RemoveStage(7);
        if (!c.text.empty()) Write(Const::STAGE_PATH + "7", c.text);
        game->userData.level = 7;
        LogCapture log;
        Load();
        EXPECT_EQ(StageName(), "Stage1");
        EXPECT_TRUE(game->LevelController);
        EXPECT_EQ(log.Count("stage Prefabs/Stages/Stage7 is missing or broken; loading Prefabs/Stages/Stage1"), 1);
    }
}

TEST_F(LevelFlowTest, WithNoStageAtAllTheLevelStaysEmptyAndLoadsAgain) {
    // Stage one is removed too, so the usual replacement for a broken stage is not available
    // either.
    for (int s = 1; s <= Const::TOTAL_LEVEL; ++s) RemoveStage(s);
    game->userData.level = 9;
    LogCapture log;
    Load();
    // The name is that of the temporary environment, which stays in place when no stage can be
    // built.
    EXPECT_EQ(StageName(), "Environment");
    EXPECT_FALSE(game->LevelController);
    EXPECT_TRUE(log.Contains("Prefabs/Stages/Stage9"));
    EXPECT_TRUE(log.Contains("the level is left empty"));
    EXPECT_NE(engine->scene().FindByName("Data Error Screen"), nullptr) << "no race can run: the player is told";
    Ref<GameObject> empty = game->environment;
    Load();
    EXPECT_FALSE(empty) << "the empty level is replaced like a stage";
    EXPECT_EQ(engine->scene().FindAll<LevelController>().size(), 0u);
}

TEST_F(LevelFlowTest, AMissingShortcutVariantFallsBackToTheFirstPieceOfItsTheme) {
    for (const std::string* theme : {&Const::ENVIRONMENT_PATH_BEACH, &Const::ENVIRONMENT_PATH_DESERT,
                                     &Const::ENVIRONMENT_PATH_JUNGLE, &Const::ENVIRONMENT_PATH_MOUNTAIN,
                                     &Const::ENVIRONMENT_PATH_SNOW}) {
        // Variant 1 is left in every theme, since it is the one the fallback needs.
        for (int n = 2; n <= 5; ++n)
            std::filesystem::remove(folder.path() / "assets" / (*theme + std::to_string(n) + ".json"));
    }
    game->userData.level = 20;
    // The variant is random, so one load could pick 1 by luck. With even draws, six in a row
    // without any fallback would have a chance of 1 in 15625.
    for (int i = 0; i < 6; ++i) {
        Load();
        ASSERT_TRUE(game->shortcut);
        EXPECT_EQ(game->shortcut->name.back(), '1');
        EXPECT_EQ(game->shortcut->transform().position(), Vec3(-5000.0f, 0.0f, 0.0f));
    }
}

}  // namespace

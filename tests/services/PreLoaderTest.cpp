/*
 * Runs the loading routines on a component and checks what their callbacks receive: a scene copy,
 * the shared template or an audio clip. SetUp writes one template and one tiny sound to a
 * temporary folder and makes the object that owns the routines. Loads finish only as physics steps
 * pass, so each test starts a routine, advances the engine and then looks at what the callback
 * stored. Missing resources, stopped time and destroyed callers or parents are covered too.
 */
#include "services/PreLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/data/AudioClip.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "services/Const.h"

namespace {

struct ShopScreen : Component {};
struct Runner : Component {};

}  // namespace

// Shop.json names this component as text, so the type has to be registered for the template to
// create it. Runner is added in code and needs no registration.
GAME_COMPONENT(ShopScreen);

namespace {

std::string Warning(const std::string& path) { return "This Path: " + path + " may not be found, therefore return null"; }

// Writes a minimal mono 16-bit PCM file with four samples. Numbers go out as raw memory, which
// matches the little-endian format on a little-endian machine.
void WriteWav(const std::filesystem::path& file) {
    const int16_t samples[4] = {0, 1000, -1000, 0};
    const uint32_t dataBytes = sizeof(samples);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 36 + 8 data bytes = 44, for a file
    // of 52 bytes.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(8000);
    // Bytes per second: 8000 samples of 2 bytes each. It must agree with the rate above and the
    // block size below.
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples), dataBytes);
}

class PreLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("preloader_test_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Prefabs/UI");
        std::filesystem::create_directories(dir_ / "Audio/SFX");
        std::ofstream(dir_ / "Prefabs/UI/Shop.json") << R"({"position": [0, 4, 0], "components": {"ShopScreen": {}}})";
        WriteWav(dir_ / "Audio/SFX/Coin.wav");
        Resources::SetRoot(dir_.string());
        // The routines belong to a component on this object, so destroying the object ends them,
        // which one test relies on.
        runnerObject_ = &GameObject::Create("Runner");
        runner_ = &runnerObject_->AddComponent<Runner>();
    }
    void TearDown() override {
        Resources::SetRoot("assets");
        std::filesystem::remove_all(dir_);
    }
    // Frames of one physics step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine_.Tick(engine_.clock().fixedDeltaTime);
    }

    Engine engine_;
    std::filesystem::path dir_;
    GameObject* runnerObject_ = nullptr;
    Runner* runner_ = nullptr;
};

TEST_F(PreLoaderTest, ShopUnderTheCanvasSeesTheCallbackBeforeItIsSwitchedOff) {
    GameObject& canvas = GameObject::Create("Canvas");
    int calls = 0;
    bool activeDuringAct = false;
    GameObject* copy = nullptr;
    // The callback writes to locals by reference, so they must live until the steps below have run
    // it. The last argument asks for the copy to be switched off once the callback has returned.
    runner_->StartRoutine(PreLoader::Load(
        Const::UI_PATH + "Shop",
        [&](GameObject* made) {
            ++calls;
            copy = made;
            // A load can hand over null, so the pointer is tested before it is used.
            activeDuringAct = made && made->activeSelf();
        },
        &canvas.transform(), false));
    Steps(4);
    ASSERT_EQ(calls, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &canvas.transform());
    EXPECT_EQ(copy->transform().localPosition(), Vec3(0, 4, 0));
    EXPECT_TRUE(activeDuringAct);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_NE(PreLoader::Get<ShopScreen>(copy), nullptr);
    EXPECT_EQ(PreLoader::Get<ShopScreen>(&canvas), nullptr);
    EXPECT_EQ(PreLoader::Get<ShopScreen>(nullptr), nullptr);
}

TEST_F(PreLoaderTest, MissingResourcesGiveEmptyOnceAfterAPhysicsStepWithTheWarning) {
    // The three loaders take different callback types. Each case therefore wraps its loader in a
    // function that reports the same two facts: how often it was called and whether it got
    // nothing.
    struct Case {
        std::string path;
        std::function<Routine(int& calls, bool& empty)> start;
    };
    const std::vector<Case> cases = {
        {"Prefabs/UI/Nothing",
         [](int& calls, bool& empty) {
             // The inner callback captures the reference parameters. They name locals of the loop
             // below, which outlive the routine's run.
             return PreLoader::Load("Prefabs/UI/Nothing", [&](GameObject* go) { ++calls, empty = !go; });
         }},
        {"Prefabs/UI/NothingRaw",
         [](int& calls, bool& empty) {
             return PreLoader::LoadRaw("Prefabs/UI/NothingRaw", [&](std::shared_ptr<Template> t) { ++calls, empty = !t; });
         }},
        // A template is not a sound.
        {"Prefabs/UI/Shop",
         [](int& calls, bool& empty) {
             // The path exists but holds a template, so asking for audio must count as missing.
             return PreLoader::LoadAudio("Prefabs/UI/Shop", [&](std::shared_ptr<AudioClip> c) { ++calls, empty = !c; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int calls = 0;
        bool empty = false;
        LogCapture log;
        const uint64_t stepsBefore = engine_.clock().physicsStepCount;
        uint64_t stepsAtCall = 0;
        Routine routine = c.start(calls, empty);
        runner_->StartRoutine(std::move(routine));
        // Starting the routine must not call back at once; callers may rely on finishing their own
        // setup first.
        EXPECT_EQ(calls, 0);
        // Goes one step at a time to catch the step of the call, and gives up after 10 so that a
        // lost callback fails instead of hanging.
        while (calls == 0 && engine_.clock().physicsStepCount < stepsBefore + 10) {
            Steps(1);
            stepsAtCall = engine_.clock().physicsStepCount;
        }
        // Extra steps would expose a second call.
        Steps(3);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(empty);
        EXPECT_GE(stepsAtCall, stepsBefore + 1);
        EXPECT_EQ(log.Count(Warning(c.path)), 1);
    }
}

TEST_F(PreLoaderTest, LoadAudioGivesTheClip) {
    std::shared_ptr<AudioClip> clip;
    runner_->StartRoutine(PreLoader::LoadAudio(Const::SFX_PATH + "Coin", [&](std::shared_ptr<AudioClip> c) { clip = c; }));
    Steps(3);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), 4u);
}

TEST_F(PreLoaderTest, RawTemplateChangesShowInLaterCopiesAndEachLoadMakesItsOwnCopy) {
    std::shared_ptr<Template> raw;
    runner_->StartRoutine(PreLoader::LoadRaw("Prefabs/UI/Shop", [&](std::shared_ptr<Template> t) { raw = t; }));
    Steps(3);
    ASSERT_TRUE(raw);
    // The loader hands out the very object that Resources returns, not a copy. That is why the
    // name change below shows up in later loads.
    EXPECT_EQ(raw, Resources::Load<Template>("Prefabs/UI/Shop"));
    raw->root.name = "ChangedShop";

    std::vector<GameObject*> copies;
    // Both loads start before any step runs, so they are under way together and must still make
    // separate copies.
    for (int i = 0; i < 2; ++i) {
        runner_->StartRoutine(PreLoader::Load("Prefabs/UI/Shop", [&](GameObject* go) { copies.push_back(go); }));
    }
    Steps(3);
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_NE(copies[0], nullptr);
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_EQ(copies[0]->name, "ChangedShop");
    EXPECT_EQ(copies[1]->name, "ChangedShop");
}

TEST_F(PreLoaderTest, NothingProgressesWhileTimeIsStopped) {
    int calls = 0;
    engine_.clock().timeScale = 0.0f;
    runner_->StartRoutine(PreLoader::Load("Prefabs/UI/Shop", [&](GameObject*) { ++calls; }));
    for (int i = 0; i < 20; ++i) engine_.Tick(0.02);
    EXPECT_EQ(calls, 0);
    engine_.clock().timeScale = 1.0f;
    Steps(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(PreLoaderTest, ADestroyedCallerGetsNoCallbackAndNoCopyIsMade) {
    int calls = 0;
    runner_->StartRoutine(PreLoader::Load("Prefabs/UI/Shop", [&](GameObject*) { ++calls; }));
    // Destroyed before the first step, so the routine goes away with its owner while the load is
    // still pending.
    GameObject::Destroy(runnerObject_);
    Steps(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine_.scene().FindFirst<ShopScreen>(), nullptr);
}

TEST_F(PreLoaderTest, AnEmptyCallbackStillLoadsAndAppliesTheFlag) {
    // Without a parent, the third argument is the active flag. It must apply even though there is
    // no callback to run.
    runner_->StartRoutine(PreLoader::Load("Prefabs/UI/Shop", nullptr, false));
    Steps(3);
    GameObject* shop = nullptr;
    engine_.scene().Visit(
        [&](GameObject& go) {
            if (go.name == "Shop") shop = &go;
            // Returning false ends the visit, so the search stops at the first match. The shop is
            // switched off, so the visit has to include inactive objects.
            return shop == nullptr;
        },
        true);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->activeSelf());
}

TEST_F(PreLoaderTest, AParentDestroyedDuringTheLoadGivesEmptyInsteadOfACrash) {
    GameObject& canvas = GameObject::Create("Canvas");
    int calls = 0;
    // A non-null marker that is never dereferenced: if the pointer is null afterwards, the
    // callback really delivered null.
    GameObject* copy = reinterpret_cast<GameObject*>(1);
    runner_->StartRoutine(PreLoader::Load(
        "Prefabs/UI/Shop", [&](GameObject* go) { ++calls, copy = go; }, &canvas.transform(), true));
    // Only the parent goes. The runner lives on, so its callback still has to come, once and with
    // null.
    GameObject::Destroy(&canvas);
    Steps(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(copy, nullptr);
}

}  // namespace

// The generated stages: (a) the level load of the heaviest stage and its shortcut
// piece (template parse, copy, collision trees at the first step, the cars spawned
// by LevelController.Init); (b) a rendered frame at 720 x 1280 of the busiest moment
// of a race on it - the nine cars together before the entry portal, whose view
// renders the shortcut piece too - beside an empty frame of the same run. llvmpipe
// takes its thread count from LP_NUM_THREADS.
// (c) the allocations of one frame of that race while it runs (C++ allocations only:
// the GL driver's own are not counted).
// Run: build/bench/bench_StageBench   (and LP_NUM_THREADS=2 build/bench/bench_StageBench)
#include <benchmark/benchmark.h>

#include "CountedAllocations.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/EnemyMovement.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "testscenes/RaceTestScene.h"
#include "testscenes/TestTrack.h"


namespace {

size_t Triangles(GameObject& root) {
    size_t n = 0;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true))
        if (r->mesh) n += r->mesh->triangleCount();
    return n;
}

/// The stage whose drawn meshes hold the most triangles (scenery included), found once.
int HeaviestStage(size_t* triangles = nullptr) {
    static int heaviest = 0;
    static size_t most = 0;
    if (heaviest == 0) {
        Engine engine;
        Resources::SetRoot(GAME_ASSET_DIR);
        for (int s = 1; s <= 50; ++s) {
            auto stage = Resources::Load<Template>("Prefabs/Stages/Stage" + std::to_string(s));
            GameObject* copy = stage ? stage->Instantiate() : nullptr;
            if (!copy) continue;
            const size_t n = Triangles(*copy);
            if (n > most) {
                most = n;
                heaviest = s;
            }
            GameObject::Destroy(copy);
            engine.Tick(0.02);
        }
    }
    if (triangles) *triangles = most;
    return heaviest;
}

std::string ShortcutFor(int stage) {
    static const char* const kThemes[5] = {"Desert", "Beach", "Jungle", "Snow", "Mountain"};
    return std::string("Prefabs/Shortcut/Shortcut_") + kThemes[(stage - 1) / 10] + "_01";
}

void BM_LevelLoad(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    size_t triangles = 0;
    const int stage = HeaviestStage(&triangles);
    Engine engine;
    PhysicsWorld::Start(engine);
    Resources::SetRoot(GAME_ASSET_DIR);
    RaceTestScene::BuildStartSceneWithoutScreens();
    GameManager* gm = GameManager::Instance();
    for (auto _ : state) {
        Resources::ClearCache();  // parse the templates and read the meshes every time
        LevelController* level = TestTrack::Load(*gm, "Prefabs/Stages/Stage" + std::to_string(stage), ShortcutFor(stage));
        engine.Tick(0.02);  // the first step builds the collision trees
        benchmark::DoNotOptimize(level);
        state.PauseTiming();
        TestTrack::Load(*gm, TestTrack::kStage, TestTrack::kShortcut);  // the next load starts from a small level
        engine.Tick(0.02);
        state.ResumeTiming();
    }
    state.counters["stage"] = stage;
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

struct Window {
    Engine engine;
    std::unique_ptr<DesktopHost> host;
    bool Open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Log::SetConsoleLevel(LogLevel::Warning);
        Resources::SetRoot(GAME_ASSET_DIR);
        LaunchOptions options;
        options.width = 720;
        options.height = 1280;
        host = std::make_unique<DesktopHost>(engine, options);
        if (!host->Open() || !host->renderer()) return false;
        PhysicsWorld::Start(engine);
        return true;
    }
    void Frame() {
        engine.Tick(1.0 / 60.0);
        host->renderer()->Finish();
        host->Present();
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    Window w;
    if (!w.Open()) return state.SkipWithError("no GL");
    for (auto _ : state) w.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_BusiestRaceFrame(benchmark::State& state) {
    const int stage = HeaviestStage();  // before the window's engine: it runs one of its own
    Window w;
    if (!w.Open()) return state.SkipWithError("no GL");
    RaceTestScene::BuildStartSceneWithoutScreens();
    GameManager* gm = GameManager::Instance();
    LevelController* level = TestTrack::Load(*gm, "Prefabs/Stages/Stage" + std::to_string(stage), ShortcutFor(stage));
    if (!level || !level->portalEnter.Get()) return state.SkipWithError("no stage");
    // The whole field bunched up 40 units before the entry portal, the race running.
    const Vec3 portal = level->portalEnter->position();
    gm->IsGameplay = true;
    int k = 0;
    auto place = [&](Rigidbody* body, float dz) {
        if (!body) return;
        body->SetPosition({-6.0f + 3.0f * static_cast<float>(k % 5), portal.y + 2.0f, portal.z - 40.0f + dz});
        body->SetVelocity({0.0f, 0.0f, 40.0f});
        ++k;
    };
    place(level->playerMovement->rb.Get(), 0.0f);
    for (auto& rival : level->enemies)
        if (rival) place(rival->rb.Get(), 8.0f + 4.0f * static_cast<float>(k / 5));
    for (int i = 0; i < 20; ++i) w.Frame();  // the camera settles behind the car
    Time::SetTimeScale(0.0f);               // then the moment holds still
    for (auto _ : state) w.Frame();
    const RenderStats& stats = w.host->renderer()->lastFrameStats();
    state.counters["triangles"] = stats.triangles;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["stage"] = stage;
}
BENCHMARK(BM_BusiestRaceFrame)->Unit(benchmark::kMillisecond);

/// The same moment with the race running: what one frame allocates (steady state:
/// the first frames, which upload and warm caches, are left out).
void BM_RaceFrameAllocations(benchmark::State& state) {
    const int stage = HeaviestStage();
    Window w;
    if (!w.Open()) return state.SkipWithError("no GL");
    RaceTestScene::BuildStartSceneWithoutScreens();
    GameManager* gm = GameManager::Instance();
    LevelController* level = TestTrack::Load(*gm, "Prefabs/Stages/Stage" + std::to_string(stage), ShortcutFor(stage));
    if (!level || !level->portalEnter.Get()) return state.SkipWithError("no stage");
    const Vec3 portal = level->portalEnter->position();
    gm->IsGameplay = true;
    int k = 0;
    auto place = [&](Rigidbody* body, float dz) {
        if (!body) return;
        body->SetPosition({-6.0f + 3.0f * static_cast<float>(k % 5), portal.y + 2.0f, portal.z - 60.0f + dz});
        body->SetVelocity({0.0f, 0.0f, 30.0f});
        ++k;
    };
    place(level->playerMovement->rb.Get(), 0.0f);
    for (auto& rival : level->enemies)
        if (rival) place(rival->rb.Get(), 8.0f + 4.0f * static_cast<float>(k / 5));
    for (int i = 0; i < 30; ++i) w.Frame();
    const size_t before = gAllocations.load();
    size_t worst = 0;
    for (auto _ : state) {
        const size_t start = gAllocations.load();
        w.Frame();
        worst = std::max(worst, gAllocations.load() - start);
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["allocsWorstFrame"] = static_cast<double>(worst);
}
BENCHMARK(BM_RaceFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();

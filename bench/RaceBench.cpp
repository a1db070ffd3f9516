// A whole race on the test track, headless (physics, rivals, contacts; no
// rendering), driven by the scripted finger: the physics step's mean and 99th
// percentile, and how many times faster than real time the race runs.
// Run: build/bench/bench_RaceBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/GameManager.h"
#include "platform/data/Resources.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceAutopilot.h"
#include "testscenes/RaceTestScene.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Notes when a physics step begins: its FixedUpdate runs before every other one.
class StepStart : public Component {
public:
    Clock::time_point* at = nullptr;
    void FixedUpdate() override { *at = Clock::now(); }
};

/// Notes when a physics step ends: registered after the physics world, so it runs
/// once the simulation and its contact callbacks are done.
class StepEnd : public EngineSystem {
public:
    Clock::time_point* start = nullptr;
    std::vector<double>* samples = nullptr;
    void PhysicsStep(float) override {
        samples->push_back(std::chrono::duration<double, std::milli>(Clock::now() - *start).count());
    }
};

void BM_WholeRace(benchmark::State& state) {
    std::vector<double> steps;
    double simulated = 0.0;
    double wall = 0.0;
    int races = 0;
    int finished = 0;
    for (auto _ : state) {
        Engine engine;
        Resources::SetRoot(GAME_ASSET_DIR);
        Clock::time_point start;
        GameObject& timer = GameObject::Create("StepTimer");
        timer.AddComponent<StepStart>().at = &start;
        PhysicsWorld::Start(engine);
        StepEnd end;
        end.start = &start;
        end.samples = &steps;
        engine.AddSystem(end);
        LevelController* level = RaceTestScene::Build(true);
        if (!level) {
            state.SkipWithError("no test track");
            return;
        }
        GameObject* driver = engine.scene().FindByName("RaceTestDriver");
        driver->GetComponent<RaceAutopilot>()->tapAfter = 0.3f;
        GameManager* gm = GameManager::Instance();
        PlayerMovement* player = level->playerMovement.Get();
        const auto began = Clock::now();
        int frames = 0;
        for (; frames < 60 * 60; ++frames) {
            engine.Tick(1.0 / 60.0);
            if (!gm->IsGameplay && player && (player->isStop || player->isDie)) break;
        }
        wall += std::chrono::duration<double>(Clock::now() - began).count();
        simulated += frames / 60.0;
        finished += player && player->isStop;
        ++races;
        engine.RemoveSystem(end);
    }
    std::sort(steps.begin(), steps.end());
    double sum = 0.0;
    for (double s : steps) sum += s;
    state.counters["step_mean_ms"] = steps.empty() ? 0.0 : sum / static_cast<double>(steps.size());
    state.counters["step_p99_ms"] = steps.empty() ? 0.0 : steps[static_cast<size_t>(0.99 * static_cast<double>(steps.size() - 1))];
    state.counters["realtime_x"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["race_s"] = races ? simulated / races : 0.0;
    state.counters["finished"] = races ? static_cast<double>(finished) / races : 0.0;
}
BENCHMARK(BM_WholeRace)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

// Costs of the frame loop's hot paths: component updates, routine resumes and
// manager lookups.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "services/SingletonBehaviour.h"

namespace {

// Google Benchmark times small scenes here. Each benchmark makes an Engine of its own first,
// because GameObject::Create is handed none, then fills it and measures only the body of its
// range-for loop. Engine::Tick drives the components and routines, while the manager lookup is
// called directly. Populating the scene stays outside the timing.
class Spinner : public Component {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

class Waiter : public Component {
public:
    // Never returns, so a started routine stays alive for the whole run and has one more resume to
    // give.
    Routine Loop() {
        while (true) co_await NextFrame{};
    }
};

/// Does nothing each frame, like most of a stage's objects.
class Idle : public Component {};

// The 50 spinners are the same in both runs, so the difference between them, divided by 10,000, is
// the cost of one idle object.
void FrameWithIdleObjects(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < 50; ++i) GameObject::Create("spinner").AddComponent<Spinner>();
    for (int i = 0; i < count; ++i) GameObject::Create("idle").AddComponent<Idle>();
    engine.Tick(0.0);
    engine.Tick(0.0);
    for (auto _ : state) engine.Tick(0.02);  // one physics step and a frame
}
BENCHMARK(FrameWithIdleObjects)->Arg(0)->Arg(10000);

class BenchManager : public SingletonBehaviour<BenchManager> {};

void UpdateOfComponents(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("spinner").AddComponent<Spinner>();
    engine.Tick(0.0);
    for (auto _ : state) engine.Tick(0.0);  // no physics step: the frame is mostly Update calls
    state.SetItemsProcessed(state.iterations() * count);
    // Count times iterations over elapsed time, inverted, gives seconds per update: 1,000 updates
    // in 5 us come out as 5e-9, printed with an n prefix.
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(UpdateOfComponents)->Arg(1000);

void ResumeOfRoutines(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    GameObject& host = GameObject::Create("host");
    Waiter& waiter = host.AddComponent<Waiter>();
    for (int i = 0; i < count; ++i) waiter.StartRoutine(waiter.Loop());
    for (auto _ : state) engine.Tick(0.0);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(ResumeOfRoutines)->Arg(1000);

void InstanceAfterFirstAccess(benchmark::State& state) {
    Engine engine;
    // Bystanders that would make a lookup searching the scene visibly slower.
    for (int i = 0; i < 500; ++i) GameObject::Create("clutter");
    benchmark::DoNotOptimize(BenchManager::Instance());
    for (auto _ : state) benchmark::DoNotOptimize(BenchManager::Instance());
}
BENCHMARK(InstanceAfterFirstAccess);

}  // namespace

BENCHMARK_MAIN();

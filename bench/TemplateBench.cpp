// Load and copy of a 2,000-object template, the size of a big stage.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/data/Template.h"

namespace {

// Carries a float, an int, a string, a colour and an object reference, so the cost of one prop
// covers five kinds of field.
struct Prop : Component {
    float mass = 1;
    int kind = 0;
    std::string label;
    Color tint{1.0f};
    Ref<GameObject> anchor;
};

}  // namespace

// The quoted names are the keys that StageJson writes under "Prop", so renaming one means changing
// both places.
GAME_COMPONENT(Prop, field("mass", &Prop::mass), field("kind", &Prop::kind), field("label", &Prop::label),
               field("tint", &Prop::tint), field("anchor", &Prop::anchor));

namespace {

// 40 groups of 49 props under one root: 1 + 40 * 50 = 2001 objects.
std::string StageJson() {
    std::string json = R"({"name": "Stage", "children": [)";
    for (int g = 0; g < 40; ++g) {
        // The comma goes before each group except the first, because JSON allows none after the
        // last element.
        if (g) json += ",";
        json += R"({"name": "Group)" + std::to_string(g) + R"(", "position": [0, 0, )" + std::to_string(g * 10) +
                R"(], "children": [)";
        for (int p = 0; p < 49; ++p) {
            if (p) json += ",";
            // Position follows the prop's index and the anchor names the group that holds it: prop
            // 3 of group 2 sits at [3, 1, 0] with anchor "Group2".
            json += R"({"name": "Prop)" + std::to_string(p) + R"(", "tag": "Coin", "layer": 2, "position": [)" +
                    std::to_string(p) + R"(, 1, 0], "rotation": [0, 45, 0],
                "components": {"Prop": {"mass": 2.5, "kind": 3, "label": "coin", "tint": "#ffcc00",
                                        "anchor": "Group)" +
                    std::to_string(g) + R"("}}})";
        }
        json += "]}";
    }
    json += "]}";
    return json;
}

// The text is built once before the loop, so string building stays out of the measurement. The
// template leaves scope inside the timed loop, so whatever that releases is measured too.
void BM_TemplateParse(benchmark::State& state) {
    const std::string json = StageJson();
    for (auto _ : state) {
        auto tpl = Template::Parse(json, "Stage.json");
        benchmark::DoNotOptimize(tpl);
    }
}
BENCHMARK(BM_TemplateParse)->Unit(benchmark::kMillisecond);

void BM_TemplateInstantiate(benchmark::State& state) {
    Engine engine;
    auto tpl = Template::Parse(StageJson(), "Stage.json");
    // Reports the parsed size, 2001 for 40 groups of 49 props plus the root, so a change in
    // StageJson shows up beside the timings.
    state.counters["objects"] = static_cast<double>(tpl->root.CountObjects());
    for (auto _ : state) {
        GameObject* copy = tpl->Instantiate();
        benchmark::DoNotOptimize(copy);
        // Only the copy is measured; destroying it and the tick that follows run with the clock
        // stopped. The tick passes zero seconds, so game time does not advance between iterations.
        state.PauseTiming();
        GameObject::Destroy(copy);
        engine.Tick(0.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TemplateInstantiate)->Unit(benchmark::kMillisecond);

void BM_TemplateParseAndInstantiate(benchmark::State& state) {
    Engine engine;
    const std::string json = StageJson();
    for (auto _ : state) {
        auto tpl = Template::Parse(json, "Stage.json");
        GameObject* copy = tpl->Instantiate();
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        GameObject::Destroy(copy);
        engine.Tick(0.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TemplateParseAndInstantiate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

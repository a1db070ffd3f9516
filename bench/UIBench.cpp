// The UI's share of a frame, CPU only (headless): a screen of 80 sprites and 20 text
// lines turned into the 2D pass's quads, as the renderer asks for them each frame.
//   BM_UIFrame/0: nothing changes (every widget's kept quads are reused)
//   BM_UIFrame/1: one label's text changes every frame (a race timer)
//   BM_UIFrame/2: one bar's fill changes every frame (the race's progress bar)
//   BM_UIRebuiltEveryFrame: the same screen laid out afresh each frame (every widget's
//                           draw items, text and quads made again), as before kept quads
// Counters: C++ allocations per frame.
// Run: build/bench/bench_UIBench
#include <benchmark/benchmark.h>

#include "CountedAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/data/Resources.h"
#include "platform/render/SpriteBatch.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UIScreen.h"


namespace {

struct Screenful {
    Engine engine;
    std::vector<TextLabel*> labels;
    std::vector<Image*> bars;

    Screenful() {
        Resources::SetRoot(GAME_ASSET_DIR);
        UIScreen::SetWindowSize({720, 1280});
        GameObject& root = GameObject::Create("Canvas");
        RectTransform::On(root);
        root.AddComponent<Canvas>();
        const char* sprites[] = {"coin", "button", "button_blue", "button_orange"};
        for (int i = 0; i < 80; ++i) {
            GameObject& go = GameObject::Create("Image", &root.transform());
            RectTransform& rect = RectTransform::On(go);
            rect.SetSizeDelta({100, 100});
            rect.SetAnchoredPosition({-450.0f + 110.0f * static_cast<float>(i % 9), -800.0f + 110.0f * static_cast<float>(i / 9)});
            Image& image = go.AddComponent<Image>();
            image.sprite = {"UI", sprites[i % 4]};
            if (i % 4 != 0) image.type = ImageType::Sliced;
            if (i == 0) {
                image.type = ImageType::Filled;
                bars.push_back(&image);
            }
        }
        for (int i = 0; i < 20; ++i) {
            GameObject& go = GameObject::Create("Label", &root.transform());
            RectTransform& rect = RectTransform::On(go);
            rect.SetSizeDelta({900, 60});
            rect.SetAnchoredPosition({0.0f, 300.0f + 60.0f * static_cast<float>(i)});
            TextLabel& label = go.AddComponent<TextLabel>();
            label.text = "Line " + std::to_string(i) + ": <color=#ffcc00>1,250</color> coins";
            labels.push_back(&label);
        }
        engine.Tick(1.0 / 60.0);
    }
};

void BM_UIFrame(benchmark::State& state) {
    Screenful ui;
    SpriteBatch batch;
    int frame = 0;
    auto draw = [&] {
        if (state.range(0) == 1) ui.labels[0]->text = "Time " + std::to_string(frame % 1000);
        if (state.range(0) == 2) ui.bars[0]->SetFillAmount(static_cast<float>(frame % 100) / 100.0f);
        ++frame;
        batch.Begin(720, 1280);
        UIRenderer::Instance().DrawOverlay(batch);
    };
    for (int i = 0; i < 3; ++i) draw();
    const size_t before = gAllocations.load();
    for (auto _ : state) draw();
    state.counters["allocsPerFrame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(batch.quadCount());
}
BENCHMARK(BM_UIFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_UIRebuiltEveryFrame(benchmark::State& state) {
    Screenful ui;
    SpriteBatch batch;
    const size_t before = gAllocations.load();
    for (auto _ : state) {
        batch.Begin(720, 1280);
        UIRenderer::Draw(Canvas::BuildAllDrawLists(), batch, UIScreen::windowSize());
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(batch.quadCount());
}
BENCHMARK(BM_UIRebuiltEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

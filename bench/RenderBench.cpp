// Frame time of the renderer at 720 x 1280 on whatever GL the offscreen driver gives
// (Mesa llvmpipe here): (a) a frame that only clears and presents, (b) a race-like scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/host/DesktopHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"

namespace {

/// 100 sprites and 20 lines of text, like a busy in-race display.
class BusyUi : public Component, public OverlayDrawer {
public:
    // The overlay list receives this component by reference, so OnDisable has to take it out again
    // before the component is gone.
    void OnEnable() override { Overlays::Add(*this); }
    void OnDisable() override { Overlays::Remove(*this); }
    void DrawOverlay(SpriteBatch& batch) override {
        // Without the sprite, plain rectangles take its place, so there are still 100 items to
        // draw when the assets are missing.
        const Sprite* coin = FindSprite("Sprites/UI", "coin");
        for (int i = 0; i < 100; ++i) {
            // A grid of ten columns, 70 apart, and ten rows, 60 apart. Item 37 is in column 7, row
            // 3: x = 500, y = 480. The last column ends at 696, inside the 720 wide screen.
            const Rect r{static_cast<float>(i % 10) * 70.0f + 10, static_cast<float>(i / 10) * 60.0f + 300, 56, 56};
            if (coin) batch.DrawSprite(*coin, r, Color(1.0f));
            else batch.DrawRect(r, Color(1, 1, 0, 1));
        }
        TextStyle style;
        style.size = 28;
        for (int i = 0; i < 20; ++i) {
            // The text is put together again for every line in every frame, so string building
            // counts towards the frame time too.
            text_.DrawText(batch, "Line " + std::to_string(i) + ": 1st place, 12,345 coins", Color(1.0f),
                           {10, 1250.0f - 40.0f * static_cast<float>(i), 700, 40}, style);
        }
    }

private:
    TextRenderer text_;
};

// The engine is declared before the host that is given a reference to it, so the host is destroyed
// first.
struct Bench {
    Engine engine;
    std::unique_ptr<DesktopHost> host;

    // False when the window can't be opened or has no renderer; the benchmarks then skip
    // themselves. The driver variable is set before the host opens because SDL reads it when video
    // starts.
    bool Open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keep a driver the caller chose
        Log::SetConsoleLevel(LogLevel::Warning);
        const char* assets = std::getenv("GAME_ASSETS");
        Resources::SetRoot(assets ? assets : GAME_ASSET_DIR);
        LaunchOptions options;
        options.width = 720;
        options.height = 1280;
        host = std::make_unique<DesktopHost>(engine, options);
        return host->Open() && host->renderer();
    }
    // One whole frame: the tick, then finishing and presenting it, all within the measured time.
    void Frame() {
        engine.Tick(1.0 / 60.0);
        host->renderer()->Finish();
        host->Present();
    }
};

// Declared ahead because BuildRaceLikeScene uses it before its definition.
MeshRenderer& Solid(MeshHandle mesh, MaterialHandle material, const Vec3& position);

// Call only after Bench::Open has succeeded: the engine must exist, and the portal textures take
// their size from Screen.
void BuildRaceLikeScene() {
    GameObject::Create("Settings").AddComponent<RenderSettings>();
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 12, -20});
    cam.transform().SetEulerAngles({25, 0, 0});
    cam.AddComponent<Camera>();

    std::vector<MaterialHandle> materials;
    for (int i = 0; i < 30; ++i) {
        materials.push_back(Material::Make(Color(0.3f + 0.02f * static_cast<float>(i), 0.8f - 0.02f * static_cast<float>(i), 0.5f, 1.0f)));
    }
    // 200 objects of 300 triangles: 100 on the track ahead (in view), 100 on the
    // shortcut piece far to the side, where the portal camera looks.
    const MeshHandle piece = Primitives::RoundedBox({2, 2, 2}, 0.4f, 2);
    for (int i = 0; i < 200; ++i) {
        const bool shortcut = i >= 100;
        // The index within its own half, so both halves get the same layout 5,000 units apart.
        // Piece 137 has k = 37: x = -5000 + (7 - 5) * 4 = -4992, z = 3 * 8 + 5 = 29.
        const int k = i % 100;
        GameObject& go = GameObject::Create("Piece");
        go.transform().SetPosition({(shortcut ? -5000.0f : 0.0f) + static_cast<float>(k % 10 - 5) * 4.0f, 1.0f,
                                    static_cast<float>(k / 10) * 8.0f + 5.0f});
        go.AddComponent<MeshRenderer>(piece, materials[static_cast<size_t>(i % 30)]);
    }
    Solid(Primitives::Plane(400, 400), materials[0], {0, 0, 100});

    // Two portal views of screen size: one surface in view, one off screen.
    for (int v = 0; v < 2; ++v) {
        // Shared by the disc's material and the portal camera: the camera draws into the texture
        // and the disc shows it.
        auto view = std::make_shared<RenderTexture>(Screen::width(), Screen::height());
        auto material = Material::Make(Color(1.0f), ShadingMode::Unlit);
        material->mainTexture = view;
        // The main camera stands at z = -20 looking forward, so the disc at z = 30 is ahead of it
        // and the one at z = -200 behind. The "skipped" counter tells whether passes were left
        // out.
        Solid(Primitives::Disc(3.0f, 24), material, v == 0 ? Vec3(0, 6, 30) : Vec3(0, 6, -200));
        GameObject& viewCam = GameObject::Create("Portal camera");
        // The rows of pieces run from z = 5 to 77 in steps of 8. From z = 40, the five rows at 45
        // and beyond lie ahead, 50 pieces in all.
        viewCam.transform().SetPosition({-5000.0f, 4.0f, 40.0f});  // sees the far half of the shortcut piece
        viewCam.AddComponent<Camera>().targetTexture = view;
    }
    GameObject::Create("UI").AddComponent<BusyUi>();
}

// Takes the handles by value and moves them on, so a caller can keep using its own copy for more
// objects. Returns the renderer for further settings.
MeshRenderer& Solid(MeshHandle mesh, MaterialHandle material, const Vec3& position) {
    GameObject& go = GameObject::Create("Solid");
    go.transform().SetPosition(position);
    return go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// Nothing is put in the scene, not even a camera, so this is the floor to subtract from the other
// frame times.
void BM_ClearAndPresent(benchmark::State& state) {
    Bench bench;
    if (!bench.Open()) {
        state.SkipWithError("no GL display (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    for (auto _ : state) bench.Frame();
}

void BM_RaceLikeScene(benchmark::State& state) {
    Bench bench;
    if (!bench.Open()) {
        state.SkipWithError("no GL display (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    BuildRaceLikeScene();
    bench.Frame();  // uploads
    for (auto _ : state) bench.Frame();
    // Describes the last frame only, not an average over the run.
    const RenderStats& s = bench.host->renderer()->lastFrameStats();
    state.counters["triangles"] = s.triangles;
    state.counters["draws"] = s.drawCalls;
    state.counters["passes"] = s.cameraPasses;
    state.counters["skipped"] = s.skippedPasses;
    state.counters["uiQuads"] = s.uiQuads;
}

/// A component that does nothing each frame (most of a stage's objects).
class Idle : public Component {};

/// A small scene in view (ground, 20 boxes) and `state.range(0)` idle objects: each a
/// static renderer far out of sight with an idle component. Their cost should be near nothing.
void BM_IdleObjects(benchmark::State& state) {
    Bench bench;
    if (!bench.Open()) {
        state.SkipWithError("no GL display (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    GameObject::Create("Settings").AddComponent<RenderSettings>();
    GameObject::Create("Sun").AddComponent<Light>();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 8, -20});
    cam.transform().SetEulerAngles({20, 0, 0});
    cam.AddComponent<Camera>();
    auto material = Material::Make(Color(0.8f, 0.6f, 0.3f, 1.0f));
    Solid(Primitives::Plane(200, 200), material, {0, 0, 60});
    const MeshHandle box = Primitives::Box({2, 2, 2});
    // Five columns and four rows: box 13 stands at x = (3 - 2) * 5 = 5, z = 10 + 6 * 2 = 22. They
    // are the same for every idle count.
    for (int i = 0; i < 20; ++i) Solid(box, material, {static_cast<float>(i % 5 - 2) * 5.0f, 1.0f, 10.0f + 6.0f * static_cast<float>(i / 5)});
    const int idle = static_cast<int>(state.range(0));
    GameObject& far = GameObject::Create("Far props");
    for (int i = 0; i < idle; ++i) {
        GameObject& go = GameObject::Create("Prop", &far.transform());
        // Rows of 100, 20 units apart, starting 3,000 units behind the origin while the camera
        // looks the other way. With 10,000 props the last row is at z = -4980, so none comes into
        // view.
        go.transform().SetPosition({static_cast<float>(i % 100) * 20.0f - 1000.0f, 0.0f, -3000.0f - static_cast<float>(i / 100) * 20.0f});
        go.AddComponent<MeshRenderer>(box, material).isStatic = true;
        go.AddComponent<Idle>();
    }
    // Work done only in the first frames, such as uploads, stays out of the timing.
    bench.Frame();
    bench.Frame();
    for (auto _ : state) bench.Frame();
    // Includes the fixed scenery as well as the props, so it is above the argument.
    state.counters["objects"] = static_cast<double>(bench.engine.scene().objectCount());
    // Should hardly differ between the two arguments, since the props are out of sight.
    state.counters["draws"] = bench.host->renderer()->lastFrameStats().drawCalls;
}

}  // namespace

// The difference between the two runs divided by 10,000 is the cost per prop: 1 ms more per frame
// would mean 100 ns each. Real time is used because llvmpipe draws on threads of its own.
BENCHMARK(BM_IdleObjects)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RaceLikeScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();

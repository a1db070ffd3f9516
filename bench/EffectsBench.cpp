// What the effects cost per frame at 720 x 1280 on whatever GL the offscreen driver
// gives (Mesa llvmpipe here): a race-like scene of nine cars racing down a track,
// once bare and once with 1,000 live particles and the 18 wheel trails of the nine
// cars; plus the effects' CPU work alone (simulation and quad layout), headless.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/fx/EffectMeshBuilder.h"
#include "platform/fx/EffectSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/host/DesktopHost.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

// Builds one synthetic race and measures it in two ways. The two frame benchmarks open a Window,
// build the scene with or without effects, and time Race::Advance, the engine tick and the
// presentation together. The CPU benchmark needs no window: it animates the EffectSystem itself
// and lays out its quads for the race camera. In all of them the asset root and the Engine must be
// in place before BuildScene, and 90 untimed frames come before the measurement.
constexpr int kCars = 9;
constexpr int kEmitters = 10;  // 100 particles each

// The environment variable wins over the directory compiled in. Has to run before BuildScene,
// which loads the trail template through Resources.
void SetAssets() {
    const char* assets = std::getenv("GAME_ASSETS");
    Resources::SetRoot(assets ? assets : GAME_ASSET_DIR);
}

struct Race {
    std::vector<Ref<GameObject>> cars;
    Ref<GameObject> camera;
    float t = 0.0f;

    // Cars weave down the track at 30 units per second; the camera follows the pack.
    void Advance(float seconds) {
        t += seconds;
        for (size_t i = 0; i < cars.size(); ++i) {
            const float k = static_cast<float>(i);
            // Three rows of three, all in the camera's view.
            const float z = std::fmod(t * 30.0f, 200.0f) + 6.0f * static_cast<float>(i / 3);
            // Lanes lie at -3, 0 and 3, and each car swings up to 1 unit around its own. The index
            // shifts the phase, so neighbours don't swing together. Car 5 is in row 1, lane 2: x =
            // 3 + sin(1.7t + 5), 6 units ahead of the first row.
            const float x = static_cast<float>(static_cast<int>(i % 3) - 1) * 3.0f + std::sin(t * 1.7f + k);
            cars[i]->transform().SetPosition({x, 0.0f, z});
        }
        // The same wrap as the cars' z, so pack and camera jump back together after 200 units,
        // about 6.7 seconds. The camera stays 14 behind the rear row and 9 up, which puts the rows
        // between about 33 and 19 degrees below its eye level; the 24 degree tilt falls between
        // these.
        const float lead = std::fmod(t * 30.0f, 200.0f);
        camera->transform().SetPosition({0.0f, 9.0f, lead - 14.0f});
        camera->transform().SetEulerAngles({24.0f, 0.0f, 0.0f});
    }
};

// The flag adds only trails and emitters. Everything else is identical, so the bare and full frame
// times can be subtracted to get the cost of the effects.
Race BuildScene(bool effects) {
    GameObject::Create("Settings").AddComponent<RenderSettings>();
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    Race race;
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    race.camera = &cam;

    std::vector<MaterialHandle> materials;
    for (int i = 0; i < 30; ++i) {
        const float k = static_cast<float>(i);
        materials.push_back(Material::Make(Color(0.3f + 0.02f * k, 0.8f - 0.02f * k, 0.5f, 1.0f)));
    }
    const MeshHandle piece = Primitives::RoundedBox({2, 2, 2}, 0.4f, 2);
    for (int i = 0; i < 200; ++i) {
        GameObject& go = GameObject::Create("Piece");
        // Odd pieces go left and even ones right, 2 units apart along z: piece 3 stands at x = -14
        // + 3 = -11, z = 6. The last is at z = 398, so there is still scenery ahead when the pack
        // wraps at 200.
        go.transform().SetPosition({(i % 2 ? -14.0f : 14.0f) + static_cast<float>(i % 5), 1.0f, static_cast<float>(i) * 2.0f});
        go.AddComponent<MeshRenderer>(piece, materials[static_cast<size_t>(i % 30)]);
    }
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0, 0, 200});
    ground.AddComponent<MeshRenderer>(Primitives::Plane(60, 600), materials[0]);

    const MeshHandle body = Primitives::RoundedBox({1.9f, 0.9f, 4.0f}, 0.25f, 2);
    auto trail = Resources::Load<Template>("Prefabs/VFX/Trail_Normal");
    for (int i = 0; i < kCars; ++i) {
        GameObject& car = GameObject::Create("Car");
        GameObject& shell = GameObject::Create("Body", &car.transform());
        shell.transform().SetLocalPosition({0, 0.6f, 0});
        shell.AddComponent<MeshRenderer>(body, materials[static_cast<size_t>(i * 3)]);
        // If the template can't be loaded the cars simply have no trails, and the "trails" counter
        // falls short of 18.
        if (effects && trail) {
            for (float x : {-0.9f, 0.9f}) {
                if (GameObject* t = trail->Instantiate(&car.transform())) t->transform().SetLocalPosition({x, 0.1f, -1.5f});
            }
        }
        race.cars.emplace_back(&car);
    }
    if (effects) {
        // Ten steady emitters of 100 particles along the pack: smoke and flames of
        // the sizes the game's effects use.
        for (int i = 0; i < kEmitters; ++i) {
            // There is one emitter more than there are cars, so the modulo puts the tenth on car
            // 0. The cars must already be in the list.
            GameObject& go = GameObject::Create("Emitter", &race.cars[static_cast<size_t>(i % kCars)]->transform());
            go.transform().SetLocalPosition({0.0f, 1.0f, -2.5f});
            ParticleSystem& ps = go.AddComponent<ParticleSystem>();
            ps.looping = true;
            // 100 particles a second, each living exactly 1 second, hold the count at 100, which
            // is also the cap. Changing the rate, lifetime or cap alone changes the load being
            // measured.
            ps.rateOverTime = 100.0f;
            ps.maxParticles = 100;
            ps.startLifetime = Vec2(1.0f, 1.0f);
            ps.startSpeed = Vec2(0.5f, 2.0f);
            ps.startSize = Vec2(0.3f, 0.9f);
            ps.shape = EmitterShape::Sphere;
            ps.radius = 0.5f;
            ps.gravity = -1.0f;
            ps.simulationSpace = SimulationSpace::World;
            // Even emitters are additive flames, odd ones smoke without additive blending, so both
            // kinds of blending are in the scene.
            ps.additive = i % 2 == 0;
            ps.sprite = {"VFX", i % 2 ? "Smoke" : "Flame"};
            ps.colorOverLife = {Color(1, 0.8f, 0.4f, 0.8f), Color(1, 0.4f, 0.1f, 0.4f), Color(0.3f, 0.1f, 0.0f, 0.0f)};
            ps.Play();
        }
    }
    // A step of zero seconds puts the cars and the camera in their starting places before the
    // first frame.
    race.Advance(0.0f);
    return race;
}

// The host is given the engine by reference, so the engine is declared first and destroyed last.
struct Window {
    Engine engine;
    std::unique_ptr<DesktopHost> host;

    bool Open() {
        // The final 0 keeps a driver already set in the environment. This must happen before the
        // host opens, as SDL reads the variable when it starts video.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Log::SetConsoleLevel(LogLevel::Warning);
        SetAssets();
        LaunchOptions options;
        options.width = 720;
        options.height = 1280;
        host = std::make_unique<DesktopHost>(engine, options);
        return host->Open() && host->renderer();
    }
    // Moves the cars before the tick, so the frame shows their new places. Finish and Present are
    // part of the measured time.
    void Frame(Race& race) {
        race.Advance(1.0f / 60.0f);
        engine.Tick(1.0 / 60.0);
        host->renderer()->Finish();
        host->Present();
    }
};

// The library may call this several times while it looks for an iteration count. Each call starts
// over with a new window, scene and warm-up.
void RaceFrames(benchmark::State& state, bool effects) {
    Window window;
    if (!window.Open()) {
        state.SkipWithError("no GL display (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    // Declared after the window, so its references are released before the engine goes.
    Race race = BuildScene(effects);
    for (int i = 0; i < 90; ++i) window.Frame(race);  // uploads; emitters reach their steady count
    for (auto _ : state) window.Frame(race);
    // May be null, as in a scene that never made an effect system; the counters then report zero.
    const EffectSystem* fx = EffectSystem::Existing();
    state.counters["particles"] = fx ? fx->liveParticleCount() : 0;
    state.counters["trails"] = fx ? static_cast<double>(fx->trails().size()) : 0;
    state.counters["draws"] = window.host->renderer()->lastFrameStats().drawCalls;
    // Screens' worth of blended effect quads in the last frame: as drawn, and as asked for
    // before the screen budget.
    state.counters["fxScreens"] = fx ? fx->drawn().screens : 0.0;
    state.counters["fxScreensWanted"] = fx ? fx->drawn().screensWanted : 0.0;
}

void BM_RaceFrameBare(benchmark::State& state) { RaceFrames(state, false); }
void BM_RaceFrameWithEffects(benchmark::State& state) { RaceFrames(state, true); }

// The effects' own CPU work per frame, without GL: simulation and the quad layout of one view.
void BM_EffectsCpu(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    SetAssets();
    Engine engine;
    Race race = BuildScene(true);
    // 1.5 seconds of simulated time, longer than the 1 second a particle lives, so the emitters
    // are full when timing starts.
    for (int i = 0; i < 90; ++i) {
        race.Advance(1.0f / 60.0f);
        engine.Tick(1.0 / 60.0);
    }
    EffectMeshBuilder builder;
    EffectView view;
    const Camera& cam = *race.camera->GetComponent<Camera>();
    for (auto _ : state) {
        race.Advance(1.0f / 60.0f);
        // Called directly instead of through Engine::Tick, which keeps other components' updates
        // out of the measurement. Moving the cars is still inside it.
        EffectSystem::Get()->Animate(1.0f / 60.0f, 1.0f / 60.0f);
        const Transform& t = cam.transform();
        view.eye = t.position();
        view.right = t.right();
        view.up = t.up();
        view.forward = t.forward();
        // The view changes with the moving camera, so the matrix is made anew each time, view
        // applied first, then projection. The aspect matches the 720 x 1280 window of the frame
        // benchmarks.
        view.viewProjection = cam.ProjectionMatrix(720.0f / 1280.0f) * cam.ViewMatrix();
        builder.Build(*EffectSystem::Get(), view);
        benchmark::DoNotOptimize(builder.vertices().data());
    }
    state.counters["particles"] = EffectSystem::Get()->liveParticleCount();
    state.counters["quads"] = static_cast<double>(builder.quadCount());
    size_t points = 0;
    // Adds up the points of all trails as the last iteration left them, to show how much geometry
    // the builder had to lay out.
    for (const TrailRenderer* trail : EffectSystem::Get()->trails()) points += trail->points().size();
    state.counters["trailPoints"] = static_cast<double>(points);
}

}  // namespace

// Wall time, because llvmpipe rasterizes on worker threads whose work the main thread's CPU time
// would miss.
BENCHMARK(BM_RaceFrameBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RaceFrameWithEffects)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_EffectsCpu)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_MAIN();

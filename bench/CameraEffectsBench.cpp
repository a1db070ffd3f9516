// What the race camera's effects cost per frame: the widening view, the shake and the
// speed lines. The real game is started in a 540 x 960 window on whatever GL the
// offscreen driver gives (Mesa llvmpipe here), a race is begun and frozen at top
// speed; then (1) the effects' own per-frame work, CPU only, and (2) whole frames of
// that frozen moment with the effects on and with them off ("Screen shake" off: no
// shake and no speed lines; the view still widens). The difference of (2) is what
// the effects add, drawing included. (3) Last, the effects and the music together, per
// frame: the effects' frame work plus the mixer's time for 1/60 s of sound with the
// theme's track playing, against neither (the mixer then writes into SDL's disk driver
// as fast as it can, as in MusicBench).
#include <SDL2/SDL_hints.h>
#include <benchmark/benchmark.h>

#include "MixerFile.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/host/DesktopHost.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/CameraEffects.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/SpeedLines.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "services/AudioManager.h"

namespace {

struct Game {
    Engine engine;
    std::unique_ptr<DesktopHost> host;
    bool ready = false;

    Game() {
        const char* assets = std::getenv("GAME_ASSETS");
        Resources::SetRoot(assets ? assets : GAME_ASSET_DIR);
        LaunchOptions options;
        options.width = 540;
        options.height = 960;
        options.seed = 3;
        host = std::make_unique<DesktopHost>(engine, options);
        if (!host->Open() || !host->renderer()) return;
        PhysicsWorld::Start(engine);
        if (!PlayerPrefs::Open("/tmp/bench_camera_effects.db") || !GameBoot::LoadStartScene()) return;
        for (int i = 0; i < 600; ++i) {
            engine.Tick(1.0 / 60.0);
            UIManager* ui = UIManager::Instance();
            if (ui->mainMenu && ui->mainMenu->activeSelf() && ui->loadingScreen && !ui->loadingScreen->activeSelf()) break;
        }
        UIManager::Instance()->UIState(UISTATE::INGAME, 0.0f);
        for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60.0);
        if (UIGameplay* display = UIManager::Instance()->uiGameplay.Get()) display->CloseTutorial();
        GameManager* gm = GameManager::Instance();
        gm->IsGameplay = true;
        for (int i = 0; i < 120; ++i) engine.Tick(1.0 / 60.0);
        PlayerMovement* car = gm->LevelController ? gm->LevelController->playerMovement.Get() : nullptr;
        if (!car) return;
        car->speed = car->maxSpeed;
        Time::SetTimeScale(0.0f);  // the same moment every frame
        for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60.0);
        ready = CameraEffects::Active() != nullptr;
    }
    ~Game() { PlayerPrefs::Close(); }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_EffectsWorkPerFrame(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.ready) {
        state.SkipWithError("no GL context or no race (needs SDL_VIDEODRIVER=offscreen)");
        return;
    }
    GameManager::Instance()->SetScreenShake(true);
    CameraEffects& effects = *CameraEffects::Active();
    SpeedLines& lines = *effects.gameObject().GetComponent<SpeedLines>();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) effects.Shake(0.4f, 0.3f);
        effects.Update();
        effects.LateUpdate();
        lines.LateUpdate();
    }
    state.counters["lines_alpha"] = lines.alpha();
}
BENCHMARK(BM_EffectsWorkPerFrame)->Unit(benchmark::kMicrosecond);

void Frames(benchmark::State& state, bool effectsOn) {
    Game& game = TheGame();
    if (!game.ready) {
        state.SkipWithError("no GL context or no race (needs SDL_VIDEODRIVER=offscreen)");
        return;
    }
    GameManager::Instance()->SetScreenShake(effectsOn);
    for (int i = 0; i < 30; ++i) game.engine.Tick(1.0 / 60.0);  // the lines fade in or out
    int frame = 0;
    for (auto _ : state) {
        if (effectsOn && ++frame % 30 == 0) CameraEffects::Active()->Shake(0.4f, 0.3f);
        game.engine.Tick(1.0 / 60.0);
        game.host->renderer()->Finish();
    }
}
void BM_FrameEffectsOn(benchmark::State& state) { Frames(state, true); }
void BM_FrameEffectsOff(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_FrameEffectsOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameEffectsOn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameEffectsOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameEffectsOn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

const std::string& MixFile() {
    static const std::string file = (std::filesystem::temp_directory_path() / "camera_effects_bench_mix.raw").string();
    return file;
}

double Fill(double seconds) { return WaitForMixedSeconds(MixFile(), seconds); }

/// The effects and the music together (arg 1) or neither (arg 0), per frame of 1/60 s:
/// each iteration is one second, the effects' work of 60 frames and the mixer's second
/// of sound. The difference of the two is what they cost together.
void BM_EffectsAndMusicPerFrame(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.ready) {
        state.SkipWithError("no GL context or no race (needs SDL_VIDEODRIVER=offscreen)");
        return;
    }
    // The sound device again, now writing into a file as fast as the mixer can fill it.
    Audio::CloseDevice();
    std::filesystem::remove(MixFile());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", MixFile().c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    // The first opening may have settled on the silent dummy driver by a hint that outranks the variable.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    Audio::OpenDevice();
    const bool on = state.range(0) != 0;
    AudioManager* audio = AudioManager::Instance();
    GameManager::Instance()->SetScreenShake(on);
    if (on) audio->PlayMusic(AudioManager::ThemeMusic(GameManager::Instance()->StageLoaded));
    else audio->StopMusic();
    CameraEffects& effects = *CameraEffects::Active();
    SpeedLines& lines = *effects.gameObject().GetComponent<SpeedLines>();
    Fill(0.5);  // the first buffers and the conversion of the track
    std::error_code ec;
    if (std::filesystem::file_size(MixFile(), ec) == 0 || ec) {
        state.SkipWithError("the mixer does not write into the disk driver's file");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (on) {
            for (int frame = 0; frame < 60; ++frame) {
                if (frame % 30 == 0) effects.Shake(0.4f, 0.3f);
                effects.Update();
                effects.LateUpdate();
                lines.LateUpdate();
            }
        }
        const double work = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime((work + Fill(1.0)) / 60.0);
    }
    audio->StopMusic();
    Audio::CloseDevice();
    std::filesystem::remove(MixFile());
}
// After the frame benches (it changes the sound device); a fixed count, each iteration a second of sound.
BENCHMARK(BM_EffectsAndMusicPerFrame)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();

// Start-up of the game at 540 x 960 on whatever GL the offscreen driver gives (Mesa
// llvmpipe here), each iteration a fresh engine, window, GL context and store, with
// the resource cache emptied, as a new run of the game would be:
//   window_gl    creating the engine, the window and the GL context;
//   boot         the store, the player record and the start scene;
//   first_frame  from creating the engine to the end of the first frame that shows
//                the loading screen;
//   menu_ready   to the end of the frame on which the main menu takes a tap (menu
//                shown, loading screen and input blocker gone);
//   prescribed   the time the start-up routine itself waits for (its 1 s and 0.4 s,
//                the load steps' physics-step waits), measured on a virtual clock;
//   overhead     menu_ready - prescribed: what the machine adds.
// Frames run unpaced on the real clock, as fast as they render.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/GameBoot.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/render/GLRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "screens/UIManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string AssetDir() {
    const char* assets = std::getenv("GAME_ASSETS");
    return assets ? assets : GAME_ASSET_DIR;
}

std::string DataFile(int run) {
    return (std::filesystem::temp_directory_path() /
            ("startup_bench_" + std::to_string(::getpid()) + "_" + std::to_string(run) + ".db"))
        .string();
}

void RemoveStore(const std::string& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
}

bool LoadingShown() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->loadingScreen && ui->loadingScreen->activeInHierarchy();
}

bool MenuTakesTaps() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->currState == UISTATE::MENU && ui->mainMenu && ui->mainMenu->activeInHierarchy() &&
           ui->loadingScreen && !ui->loadingScreen->activeSelf() && ui->raycast && !ui->raycast->activeSelf();
}

/// Seconds of game time the start-up waits for, with every frame taking no time at
/// all and one physics step per frame.
double PrescribedSeconds() {
    static double seconds = [] {
        const std::string file = DataFile(-1);
        RemoveStore(file);
        Resources::ClearCache();
        LaunchOptions options;
        options.headless = true;
        options.assetDir = AssetDir();
        options.dataFile = file;
        Engine engine;
        double elapsed = 0.0;
        {
            GameBoot boot(engine, options);
            boot.Start();
            while (!MenuTakesTaps() && elapsed < 30.0) {
                engine.Tick(0.02);
                elapsed += 0.02;
            }
        }
        RemoveStore(file);
        return elapsed;
    }();
    return seconds;
}

void BM_StartUp(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keep a driver the caller chose
    Log::SetConsoleLevel(LogLevel::Error);
    const double prescribedMs = PrescribedSeconds() * 1000.0;
    double openSum = 0.0, bootSum = 0.0, firstSum = 0.0, menuSum = 0.0;
    int run = 0;
    for (auto _ : state) {
        const std::string file = DataFile(run++);
        RemoveStore(file);
        Resources::ClearCache();
        LaunchOptions options;
        options.width = 540;
        options.height = 960;
        options.assetDir = AssetDir();
        options.dataFile = file;

        const Clock::time_point start = Clock::now();
        double firstMs = -1.0, menuMs = -1.0;
        {
            Engine engine;
            DesktopHost host(engine, options);
            if (!host.Open() || !host.renderer()) {
                state.SkipWithError("no GL context");
                break;
            }
            openSum += Ms(Clock::now() - start);
            const Clock::time_point bootStart = Clock::now();
            GameBoot boot(engine, options);
            boot.Start();
            bootSum += Ms(Clock::now() - bootStart);
            Clock::time_point last = Clock::now();
            while (menuMs < 0.0 && Ms(Clock::now() - start) < 30000.0) {
                const Clock::time_point now = Clock::now();
                engine.Tick(std::chrono::duration<double>(now - last).count());
                last = now;
                host.renderer()->Finish();
                host.Present();
                if (firstMs < 0.0 && LoadingShown()) firstMs = Ms(Clock::now() - start);
                if (MenuTakesTaps()) menuMs = Ms(Clock::now() - start);
            }
        }
        RemoveStore(file);
        if (firstMs < 0.0 || menuMs < 0.0) {
            state.SkipWithError("start-up did not reach the menu");
            break;
        }
        firstSum += firstMs;
        menuSum += menuMs;
        state.SetIterationTime(menuMs / 1000.0);
    }
    const double n = run > 0 ? static_cast<double>(run) : 1.0;
    state.counters["window_gl_ms"] = openSum / n;
    state.counters["boot_ms"] = bootSum / n;
    state.counters["first_frame_ms"] = firstSum / n;
    state.counters["menu_ready_ms"] = menuSum / n;
    state.counters["prescribed_ms"] = prescribedMs;
    state.counters["overhead_ms"] = menuSum / n - prescribedMs;
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

// What the music costs. Its frame work is on the mixer's thread, not the game's:
// the mixer adds one more looping channel to every buffer it fills. Measured through
// the real mixer into SDL's disk driver (writing as fast as it can): the time to
// fill one second of sound with the music playing, less the time with nothing
// playing, per 1/60 s frame. Plus the one-off cost of switching tracks (reading the
// file, decoding it, and the mixer's conversion to the device's format), which
// happens behind the curtain or as the race's countdown begins.
#include <benchmark/benchmark.h>

#include "MixerFile.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/scene/Engine.h"
#include "services/AudioManager.h"

namespace {

const std::string& MixFile() {
    static const std::string file = (std::filesystem::temp_directory_path() / "music_bench_mix.raw").string();
    return file;
}

/// An engine with the game's sound loaded and the mixer writing into a file.
struct Mixer {
    Engine engine;
    AudioManager* manager = nullptr;

    Mixer() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", MixFile().c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        const char* assets = std::getenv("GAME_ASSETS");
        Resources::SetRoot(assets ? assets : GAME_ASSET_DIR);
        Log::SetConsoleLevel(LogLevel::Error);
        manager = AudioManager::Instance();
        RoutineHandle preload = manager->StartRoutine(manager->Preload());
        for (int i = 0; i < 200 && preload.IsRunning(); ++i) engine.Tick(0.02);
        Audio::OpenDevice();
    }
    ~Mixer() {
        Audio::CloseDevice();
        std::filesystem::remove(MixFile());
    }
    /// Real seconds the mixer takes to write `seconds` of sound.
    static double Fill(double seconds) { return WaitForMixedSeconds(MixFile(), seconds); }
};

/// Mixer time per 1/60 s frame of sound, with the music on (arg 1) or nothing playing (arg 0).
void BM_MixerTimePerFrame(benchmark::State& state) {
    Mixer mixer;
    if (state.range(0)) mixer.manager->PlayMusic(AudioManager::ThemeMusic(12));
    Mixer::Fill(0.5);  // the first buffers and the conversion of the track
    for (auto _ : state) state.SetIterationTime(Mixer::Fill(1.0) / 60.0);
    mixer.manager->StopMusic();
}
// A fixed count: each iteration is a whole second of sound, however little time it reports.
BENCHMARK(BM_MixerTimePerFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

/// A track switch: read, decode and hand the next track to the mixer.
void BM_MusicTrackSwitch(benchmark::State& state) {
    Mixer mixer;
    bool menu = false;
    for (auto _ : state) {
        menu = !menu;
        mixer.manager->PlayMusic(menu ? AudioManager::MenuMusic() : AudioManager::ThemeMusic(31));
    }
    mixer.manager->StopMusic();
}
// Wall time includes waiting for the mixer's lock while it fills buffers; CPU time is the work.
BENCHMARK(BM_MusicTrackSwitch)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();

// Plays the game's effects and loops through the real mixer into SDL's disk driver
// and reads back what the mixer wrote: the sound reached the device, loudly enough,
// without clipping, and the loops keep sounding after the effects have ended.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "MixAnalysis.h"
#include "platform/scene/Engine.h"
#include "platform/data/Resources.h"
#include "platform/audio/Audio.h"
#include "services/AudioManager.h"

namespace {

using mix::kChannels;
using mix::kFrequency;
using mix::ReadMix;
using mix::Rms;

TEST(DiskMix, EffectsAndLoopsReachTheDeviceWithoutClipping) {
    // SDL's disk driver, writing as fast as it can, into a file of this build.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", DISK_MIX_FILE, 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const char* file = DISK_MIX_FILE;
    std::filesystem::remove(file);

    Engine engine;
    Resources::SetRoot(GAME_ASSET_DIR);
    AudioManager* manager = AudioManager::Instance();
    RoutineHandle preload = manager->StartRoutine(manager->Preload());
    for (int i = 0; i < 200 && preload.IsRunning(); ++i) engine.Tick(0.02);
    ASSERT_FALSE(preload.IsRunning());

    ASSERT_TRUE(Audio::OpenDevice());
    manager->PlayCar(true);
    manager->PlayTire(true);
    for (SFX sfx : {SFX::COIN, SFX::EXPLODE, SFX::BOOST, SFX::FINISH, SFX::FINISH_HOLE}) manager->PlaySFX(sfx);

    // Wait until 4 s more are on disk than when the sounds started: the driver writes
    // silence from the moment the device opens, and on a busy machine it may write a
    // lot of it before this thread gets to start the sounds.
    std::error_code sizeError;
    const std::uintmax_t startedAt = std::filesystem::file_size(file, sizeError);
    const std::uintmax_t wanted = (sizeError ? 0 : startedAt) + std::uintmax_t(4) * kFrequency * kChannels * 2;
    for (int i = 0; i < 4000; ++i) {
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) >= wanted && !ec) break;
        SDL_Delay(5);
    }
    manager->PlayCar(false);
    manager->PlayTire(false);
    Audio::CloseDevice();

    const auto written = ReadMix(file);
    ASSERT_GE(written.size(), wanted / 2);
    // Silence may come first, before the effects were started.
    const size_t start = mix::FirstSound(written);
    ASSERT_LT(start, written.size()) << "the mix is silent";
    const size_t second = size_t(kFrequency) * kChannels;
    ASSERT_GE(written.size(), start + 3 * second);

    const int peak = mix::Peak(written, start, 3 * second);
    EXPECT_LT(peak, 32767) << "five effects and two loops together clipped";
    std::printf("mix peak %.2f of full scale\n", peak / 32768.0);
    EXPECT_GT(Rms(written, start, second), 0.05) << "the effects are barely audible";
    // After the effects (the cheer lasts under 3 s) the engine and tyres still sound.
    EXPECT_GT(Rms(written, start + 2 * second + second / 2, second / 2), 0.02);
    // The mix stays in the build folder to be listened to (raw 16-bit stereo at 44.1 kHz).
}

}  // namespace

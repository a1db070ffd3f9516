// Plays the game's effects and loops through the real mixer into SDL's disk driver
// and reads back what the mixer wrote: the sound reached the device, loudly enough,
// without clipping, and the loops keep sounding after the effects have ended.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/audio/Audio.h"
#include "services/AudioManager.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;

std::vector<int16_t> ReadMix(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count)) / 32768.0;
}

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

    // Wait until 4 s of sound are on disk.
    const std::uintmax_t wanted = std::uintmax_t(4) * kFrequency * kChannels * 2;
    for (int i = 0; i < 4000; ++i) {
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) >= wanted && !ec) break;
        SDL_Delay(5);
    }
    manager->PlayCar(false);
    manager->PlayTire(false);
    Audio::CloseDevice();

    const auto mix = ReadMix(file);
    ASSERT_GE(mix.size(), wanted / 2);
    // Silence may come first, before the effects were started.
    const auto first = std::find_if(mix.begin(), mix.end(), [](int16_t v) { return std::abs(int(v)) > 64; });
    ASSERT_NE(first, mix.end()) << "the mix is silent";
    const size_t start = size_t(first - mix.begin());
    const size_t second = size_t(kFrequency) * kChannels;
    ASSERT_GE(mix.size(), start + 3 * second);

    int peak = 0;
    for (size_t i = start; i < start + 3 * second; ++i) peak = std::max(peak, std::abs(int(mix[i])));
    EXPECT_LT(peak, 32767) << "five effects and two loops together clipped";
    std::printf("mix peak %.2f of full scale\n", peak / 32768.0);
    EXPECT_GT(Rms(mix, start, second), 0.05) << "the effects are barely audible";
    // After the effects (the cheer lasts under 3 s) the engine and tyres still sound.
    EXPECT_GT(Rms(mix, start + 2 * second + second / 2, second / 2), 0.02);
    // The mix stays in the build folder to be listened to (raw 16-bit stereo at 44.1 kHz).
}

}  // namespace

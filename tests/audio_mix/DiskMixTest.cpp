// Plays the game's effects and loops through the real mixer into SDL's disk driver
// and reads back what the mixer wrote: the sound reached the device, loudly enough,
// without clipping, and the loops keep sounding after the effects have ended.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <cstdlib>
#include <filesystem>

#include "MixAnalysis.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/data/Resources.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/AudioClip.h"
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

namespace {

/// The music test's own mix file: CTest may run it beside the test above.
const char* MusicMixFile() {
    static const std::string file = std::string(DISK_MIX_FILE) + ".music.raw";
    return file.c_str();
}

/// Writes the mix while `play` sounds, until `seconds` more of it are on disk than
/// when it started; returns the byte offset the file had when `play` ran.
std::uintmax_t RecordWhile(const std::function<void()>& play, double seconds, const char* file = MusicMixFile()) {
    std::error_code ec;
    const std::uintmax_t before = std::filesystem::file_size(file, ec);
    play();
    const std::uintmax_t wanted = (ec ? 0 : before) + std::uintmax_t(seconds * kFrequency) * kChannels * 2;
    for (int i = 0; i < 20000; ++i) {
        std::error_code sizeError;
        if (std::filesystem::file_size(file, sizeError) >= wanted && !sizeError) break;
        SDL_Delay(2);
    }
    return ec ? 0 : before;
}

/// The loudest 50 ms (root mean square) of `count` samples from `from`.
double Loudest(const std::vector<int16_t>& s, size_t from, size_t count) {
    const size_t window = mix::Samples(0.05);
    double loudest = 0;
    for (size_t at = from; at + window <= std::min(s.size(), from + count); at += window)
        loudest = std::max(loudest, Rms(s, at, window));
    return loudest;
}

/// Largest step from one sample of a channel to its next, over `count` samples from `from`.
int LargestStep(const std::vector<int16_t>& s, size_t from, size_t count) {
    int largest = 0;
    for (size_t i = from + kChannels; i < std::min(s.size(), from + count); ++i)
        largest = std::max(largest, std::abs(int(s[i]) - int(s[i - kChannels])));
    return largest;
}

TEST(DiskMix, EachMusicTrackIsFoundByItsDroneLoopsWithoutASeamAndSitsUnderTheEffects) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", MusicMixFile(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    Engine engine;
    Resources::SetRoot(GAME_ASSET_DIR);
    AudioManager* manager = AudioManager::Instance();
    RoutineHandle preload = manager->StartRoutine(manager->Preload());
    for (int i = 0; i < 200 && preload.IsRunning(); ++i) engine.Tick(0.02);
    ASSERT_FALSE(preload.IsRunning());

    // Each track holds its tonic low under everything: the drone tells them apart.
    struct Track {
        const char* name;
        int droneNote;  // MIDI
    };
    const Track tracks[] = {{"Menu", 36}, {"Desert", 38}, {"Beach", 41}, {"Jungle", 45}, {"Snow", 40}, {"Mountain", 43}};
    const auto hz = [](int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); };
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.name);
        std::filesystem::remove(MusicMixFile());
        ASSERT_TRUE(Audio::OpenDevice());
        manager->PlayMusic(track.name);
        ASSERT_EQ(manager->musicTrack(), track.name);
        const double seconds = manager->audioSourceBGM->clip->lengthSeconds();
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
        RecordWhile([] {}, seconds + 1.5);
        // Over the first track, an effect: it must stand well above the music.
        std::uintmax_t effectAt = 0;
        if (&track == &tracks[0]) effectAt = RecordWhile([manager] { manager->PlaySFX(SFX::BOOST); }, 1.5);
        manager->StopMusic();
        Audio::CloseDevice();

        const auto s = ReadMix(MusicMixFile());
        const size_t start = mix::FirstSound(s) / kChannels * kChannels;
        const size_t loop = size_t(std::lround(seconds * kFrequency)) * kChannels;
        ASSERT_GE(s.size(), start + loop + mix::Samples(1.0)) << "the mix is short or silent";
        EXPECT_LT(mix::Peak(s, start, loop), 32767);

        // Found by its spectrum: its own drone stands far above the others' notes.
        const size_t from = start + mix::Samples(1.0);
        const size_t count = mix::Samples(4.0);
        const double own = mix::BandDensity(s, from, count, hz(track.droneNote) - 1.0, hz(track.droneNote) + 1.0);
        for (const Track& other : tracks) {
            if (other.droneNote == track.droneNote) continue;
            const double theirs = mix::BandDensity(s, from, count, hz(other.droneNote) - 1.0, hz(other.droneNote) + 1.0);
            EXPECT_GT(own, 10.0 * theirs) << "the drone of " << other.name << " is as strong as its own";
        }

        // The seam: after one turn the mix repeats sample for sample (no gap, no
        // jump), and no step across the seam is larger than the track's own steps.
        const size_t compare = mix::Samples(0.5);
        size_t differing = 0;
        for (size_t i = 0; i < compare; ++i) differing += std::abs(int(s[start + loop + i]) - int(s[start + i])) > 1;
        EXPECT_EQ(differing, 0u) << "the second turn does not repeat the first";
        const size_t nearSeam = mix::Samples(0.005);
        const int seamStep = LargestStep(s, start + loop - nearSeam, 2 * nearSeam);
        const int bodyStep = LargestStep(s, start + nearSeam, loop - 2 * nearSeam);
        EXPECT_LE(seamStep, bodyStep) << "a click at the seam";

        if (effectAt > 0) {
            const size_t effect = size_t(effectAt / 2) / kChannels * kChannels;
            const double music = Loudest(s, start, loop);
            const double withEffect = Loudest(s, effect, mix::Samples(1.0));
            std::printf("music: loudest 50 ms %.3f, with the boost effect over it %.3f\n", music, withEffect);
            EXPECT_LT(music, 0.08) << "the music is too loud";
            EXPECT_GT(withEffect, 2.0 * music) << "the effect does not stand out above the music";
        }
    }
}

}  // namespace

namespace {

/// The exact-mix test's own file: CTest may run it beside the tests above.
const char* ExactMixFile() {
    static const std::string file = std::string(DISK_MIX_FILE) + ".exact.raw";
    return file.c_str();
}

/// How a clip is played for the exact-mix test.
struct PlayedClip {
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;  // once, over the source's own (silent) clip; else its own clip, looping
    float volume = 1.0f;   // the source's
    float scale = 1.0f;    // the one-shot's
    double seconds = 0.0;  // how much of the mix to compare
};

/// The mix written while `played` sounds on a fresh source.
std::vector<int16_t> MixOf(const PlayedClip& played) {
    std::filesystem::remove(ExactMixFile());
    EXPECT_TRUE(Audio::OpenDevice());
    AudioSource& source = GameObject::Create("source").AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.loop = true;
    source.SetVolume(played.volume);
    source.clip = played.clip;
    RecordWhile([&] { played.oneShot ? source.PlayOneShot(played.clip, played.scale) : source.Play(); }, played.seconds + 1.0,
                ExactMixFile());
    Audio::CloseDevice();
    return ReadMix(ExactMixFile());
}

/// Largest difference between `mix` from `at` and `expected`, over `count` samples.
int LargestDifference(const std::vector<int16_t>& mix, size_t at, const std::vector<int16_t>& expected, size_t count) {
    int largest = 0;
    for (size_t i = 0; i < count; ++i) largest = std::max(largest, std::abs(int(mix[at + i]) - int(expected[i])));
    return largest;
}

TEST(DiskMix, EachClipReachesTheDeviceAtItsVolumeSampleForSampleAndLoopsOnTheSample) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", ExactMixFile(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    Engine engine;
    auto track = AudioClip::LoadFromFile(std::string(GAME_ASSET_DIR) + "/Audio/Music/Snow.wav");
    auto coin = AudioClip::LoadFromFile(std::string(GAME_ASSET_DIR) + "/Audio/SFX/Coin.wav");
    ASSERT_TRUE(track && track->compressed && coin && !coin->compressed);
    auto whole = std::make_shared<AudioClip>();
    whole->name = "Snow decoded";
    whole->sampleRate = track->sampleRate;
    whole->samples = track->DecodedSamples();
    const PlayedClip cases[] = {
        {track, false, 0.6f, 1.0f, track->lengthSeconds() + 2.0},  // streamed from its blocks, across the seam
        {whole, false, 0.6f, 1.0f, track->lengthSeconds() + 2.0},  // the same decoded whole
        {coin, true, 0.8f, 0.5f, coin->lengthSeconds() + 1.0},     // an effect once, then silence
    };
    for (const PlayedClip& played : cases) {
        SCOPED_TRACE(played.clip->name);
        // What the device must get: each sample on both sides, scaled as the mixer
        // scales a channel; a loop turns back to its start after its last sample.
        const int mixerVolume = int(played.volume * played.scale * SDL_MIX_MAXVOLUME + 0.5f);
        const std::vector<int16_t> samples = played.clip->DecodedSamples();
        const size_t count = mix::Samples(played.seconds);
        std::vector<int16_t> expected(count);
        for (size_t i = 0; i < count; ++i) {
            const size_t at = i / kChannels;
            const int sample = played.oneShot ? (at < samples.size() ? samples[at] : 0) : samples[at % samples.size()];
            expected[i] = int16_t(sample * mixerVolume / SDL_MIX_MAXVOLUME);
        }
        const size_t lead = mix::FirstSound(expected) / kChannels * kChannels;
        const auto s = MixOf(played);
        // The sound starts with the buffer after it was asked for: found near its first sound.
        const size_t first = mix::FirstSound(s) / kChannels * kChannels;
        ASSERT_GE(first, lead) << "the mix is silent";
        size_t start = first - lead;
        int best = INT32_MAX;
        for (size_t at = start >= 8 * kChannels ? start - 8 * kChannels : 0; at <= first - lead + 8 * kChannels; at += kChannels) {
            if (at + count > s.size()) break;
            const int difference = LargestDifference(s, at, expected, mix::Samples(0.1));
            if (difference < best) {
                best = difference;
                start = at;
            }
        }
        ASSERT_GE(s.size(), start + count) << "the mix is short";
        EXPECT_EQ(LargestDifference(s, start, expected, count), 0);
    }
}

}  // namespace

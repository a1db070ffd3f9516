#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <functional>
#include <thread>

#include "AdpcmTestWav.h"
#include "platform/data/AdpcmSound.h"

#include "platform/data/AudioClip.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"

namespace {

std::shared_ptr<AudioClip> Tone(const std::string& name, int sampleRate, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples.assign(static_cast<size_t>(sampleRate * channels / 2), 1000);
    return clip;
}

// The tests run with SDL's dummy driver: the mixer mixes for real, nothing is heard.
class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Audio::OpenDevice()); }
    void TearDown() override { Audio::CloseDevice(); }
    AudioSource& NewSource(const std::string& name) {
        AudioSource& source = GameObject::Create(name).AddComponent<AudioSource>();
        source.playOnAwake = false;
        return source;
    }
    Engine engine;
};

TEST_F(MixerAudioBackendTest, StopAndMuteReachOnlyTheirSource) {
    ASSERT_EQ(Audio::Recorder(), nullptr);
    AudioSource& a = NewSource("a");
    AudioSource& b = NewSource("b");
    // Clips in formats other than the device's are converted on the way in.
    a.clip = Tone("mono22k", 22050, 1);
    b.clip = Tone("stereo48k", 48000, 2);
    a.loop = b.loop = true;
    a.Play();
    b.Play();
    a.PlayOneShot(b.clip);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    a.SetMute(true);
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
}

TEST_F(MixerAudioBackendTest, ManyOneShotsOnOneSourceNeverFail) {
    AudioSource& effects = NewSource("effects");
    auto clip = Tone("chime", 44100, 1);
    LogCapture log;
    for (int i = 0; i < 3 * MixerAudioBackend::kOneShotChannels; ++i) effects.PlayOneShot(clip);
    EXPECT_FALSE(log.Contains("cannot play"));
}

TEST_F(MixerAudioBackendTest, ClipFreedWhilePlayingIsHandledSafely) {
    AudioSource& a = NewSource("a");
    a.clip = Tone("short-lived", 44100, 1);
    a.loop = true;
    a.Play();
    a.clip.reset();  // the mixer keeps its own converted copy
    AudioSource& b = NewSource("b");
    b.clip = Tone("next", 44100, 1);
    b.Play();
    EXPECT_TRUE(b.isPlaying());
}

TEST(MixerAudioBackendFallback, UnusableDriverFallsBackToTheSilentDummy) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = MixerAudioBackend::Open();
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->driver(), "dummy");
}

}  // namespace

namespace {

/// A compressed clip of about 0.1 s, as the music is held.
std::shared_ptr<AudioClip> CompressedTone(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->compressed = AdpcmSound::FromWav(adpcm_test::Wav({.blocks = 8, .blockAlign = 260}));
    clip->sampleRate = clip->compressed->sampleRate();
    return clip;
}

/// Waits (real time: the dummy driver mixes at the device's pace) until `done` or 5 s.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST_F(MixerAudioBackendTest, ACompressedClipStreamsOnceOrLoopsAndStopsLikeAnyClip) {
    AudioSource& once = NewSource("once");
    AudioSource& looped = NewSource("looped");
    once.clip = CompressedTone("jingle");
    looped.clip = CompressedTone("track");
    looped.loop = true;
    once.Play();
    looped.Play();
    EXPECT_TRUE(once.isPlaying());
    EXPECT_TRUE(WaitFor([&] { return !once.isPlaying(); })) << "a clip played once never ended";
    // So does one at another rate, which goes through SDL's converter.
    once.clip = Tone("mono22k", 22050, 1);
    once.Play();
    EXPECT_TRUE(once.isPlaying());
    EXPECT_TRUE(WaitFor([&] { return !once.isPlaying(); })) << "a converted clip played once never ended";
    EXPECT_TRUE(looped.isPlaying()) << "the loop ended with the clip";
    // Replaced by a decoded clip, then by the compressed one again, then stopped.
    looped.clip = Tone("plain", 44100, 1);
    looped.Play();
    EXPECT_TRUE(looped.isPlaying());
    looped.clip = CompressedTone("track");
    looped.Play();
    looped.SetMute(true);
    looped.clip.reset();  // the stream keeps what it reads
    EXPECT_TRUE(looped.isPlaying());
    looped.Stop();
    EXPECT_FALSE(looped.isPlaying());
    // Played over others, a compressed clip is decoded for the mixer.
    LogCapture log;
    once.PlayOneShot(CompressedTone("sting"));
    EXPECT_FALSE(log.Contains("cannot"));
}

}  // namespace

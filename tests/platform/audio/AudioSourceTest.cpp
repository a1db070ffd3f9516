/*
 * Checks what sources ask of the audio backend, without sound. A test sets fields on a source,
 * calls Play, PlayOneShot, SetMute or Stop, then reads the outcome from the source itself or from
 * the recorder, which keeps plays, mutes and stops by voice. The engine must exist before a source
 * is created. Its Tick moves the clock, so clip ends are reached by ticking and not by waiting.
 */
#include <gtest/gtest.h>

#include "platform/data/AudioClip.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace {

// The length comes from the sample count over a rate of 1000, so 0.4 s gives 400 samples.
std::shared_ptr<AudioClip> MakeClip(const std::string& name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 100);
    return clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource& NewSource(const std::string& name) {
        // The source is switched off for awake here, so a play in the record comes from the test's
        // own call.
        AudioSource& source = GameObject::Create(name).AddComponent<AudioSource>();
        source.playOnAwake = false;
        return source;
    }
    // Asks Audio afresh on each call, so it follows a backend replaced in mid-test. It needs the
    // recording backend to be the current one, as the pointer is not checked.
    RecordingAudioBackend& recorder() { return *Audio::Recorder(); }

    Engine engine;
    std::shared_ptr<AudioClip> engineLoop = MakeClip("Car", 1.0);
    std::shared_ptr<AudioClip> chime = MakeClip("Coin", 0.4);
};

TEST_F(AudioSourceTest, RecordsWhatEachSourcePlayedWithItsSettings) {
    AudioSource& music = NewSource("music");
    AudioSource& effects = NewSource("effects");
    music.clip = engineLoop;
    music.loop = true;
    music.SetVolume(0.5f);
    music.Play();
    // Muted before playing, because the record is expected to carry the mute state the sound
    // started with.
    effects.SetMute(true);
    effects.PlayOneShot(chime, 0.5f);

    auto musicPlays = recorder().PlaysOf(music.voice());
    ASSERT_EQ(musicPlays.size(), 1u);
    EXPECT_EQ(musicPlays[0].clip, "Car");
    EXPECT_EQ(musicPlays[0].source, "music");
    EXPECT_TRUE(musicPlays[0].loop);
    EXPECT_FALSE(musicPlays[0].oneShot);
    EXPECT_FLOAT_EQ(musicPlays[0].volume, 0.5f);
    EXPECT_FALSE(musicPlays[0].mute);

    auto effectPlays = recorder().PlaysOf(effects.voice());
    ASSERT_EQ(effectPlays.size(), 1u);
    EXPECT_TRUE(effectPlays[0].oneShot);
    EXPECT_TRUE(effectPlays[0].mute);
    EXPECT_FLOAT_EQ(effectPlays[0].volume, 0.5f);
}

TEST_F(AudioSourceTest, MuteAndStopActOnTheirOwnSourceOnly) {
    AudioSource& a = NewSource("a");
    AudioSource& b = NewSource("b");
    for (AudioSource* s : {&a, &b}) {
        s->clip = engineLoop;
        s->loop = true;
        s->Play();
    }
    a.SetMute(true);
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    EXPECT_TRUE(recorder().IsMuted(a.voice()));
    EXPECT_FALSE(recorder().IsMuted(b.voice()));
    // The recorder counts stops by voice, so a stop sent to the wrong voice shows even if that
    // source still reports playing.
    EXPECT_EQ(recorder().StopsOf(b.voice()), 0);
}

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthInRealTimeUnlessItLoops) {
    AudioSource& once = NewSource("once");
    AudioSource& looped = NewSource("looped");
    once.clip = chime;
    looped.clip = chime;
    looped.loop = true;
    once.Play();
    looped.Play();
    // Sound does not slow down with the game.
    Time::SetTimeScale(0.0f);
    // At 0.3 s the 0.4 s clip still runs; the next tick brings it to 0.5 s, past its end, where
    // only the looping source goes on.
    engine.Tick(0.3);
    EXPECT_TRUE(once.isPlaying());
    engine.Tick(0.2);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndOneShotsMixOverWithoutReplacingTheClip) {
    AudioSource& source = NewSource("car");
    source.clip = chime;
    source.Play();
    engine.Tick(0.3);
    source.PlayOneShot(engineLoop);
    // The first play would have ended at 0.4 s, and the check below comes 0.6 s after it.
    source.Play();  // from the start again: a full 0.4 s from now
    engine.Tick(0.3);
    EXPECT_TRUE(source.isPlaying());
    auto plays = recorder().PlaysOf(source.voice());
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_FALSE(plays[0].oneShot);
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_FALSE(plays[2].oneShot);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutClipOrWhileDisabled) {
    AudioSource& source = NewSource("quiet");
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());

    source.clip = engineLoop;
    source.loop = true;
    source.Play();
    source.gameObject().SetActive(false);  // disabling stops it
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    source.PlayOneShot(chime);
    // The one play is the looping one made while enabled. The calls without a clip and those on
    // the inactive object leave no record.
    EXPECT_EQ(recorder().PlaysOf(source.voice()).size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenActivated) {
    // Created inactive, so the clip and loop are in place before activation starts the sound.
    GameObject& holder = GameObject::Create("ambience", nullptr, false);
    AudioSource& source = holder.AddComponent<AudioSource>();
    source.clip = engineLoop;
    source.loop = true;
    EXPECT_FALSE(source.isPlaying());
    holder.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceGivesBackItsVoice) {
    AudioSource& source = NewSource("gone");
    source.clip = engineLoop;
    source.Play();
    EXPECT_EQ(recorder().liveVoices(), 1);
    GameObject::Destroy(&source.gameObject());
    // One frame passes before the count, so the check holds whether the object goes at once or at
    // the frame's end.
    engine.Tick(0.02);
    EXPECT_EQ(recorder().liveVoices(), 0);
}

TEST_F(AudioSourceTest, SourceFollowsABackendReplacedWhileItLives) {
    AudioSource& source = NewSource("car");
    source.clip = engineLoop;
    source.loop = true;
    source.SetMute(true);
    source.Play();
    Audio::SetBackend(std::make_unique<RecordingAudioBackend>());
    EXPECT_FALSE(source.isPlaying());  // the old voice is gone with its backend
    source.Play();
    // The new recorder starts empty, so its single play is the one made after the swap.
    ASSERT_EQ(recorder().plays().size(), 1u);
    EXPECT_TRUE(recorder().plays()[0].mute);  // the new voice keeps the source's settings
    EXPECT_TRUE(source.isPlaying());
}

// Does without the fixture, which owns an engine of its own. The inner block ends the first engine
// before the second starts.
TEST(AudioRuns, EachEngineStartsWithAnEmptyRecord) {
    {
        Engine first;
        AudioSource& source = GameObject::Create("a").AddComponent<AudioSource>();
        source.PlayOneShot(MakeClip("Coin", 0.1));
        EXPECT_EQ(Audio::Recorder()->plays().size(), 1u);
    }
    Engine second;
    EXPECT_TRUE(Audio::Recorder()->plays().empty());
}

}  // namespace

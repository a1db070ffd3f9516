/*
 * Drives the audio manager through its public calls inside a headless engine and reads the results
 * back from the recording backend, which lists the plays with their clip, loop, mute and one-shot
 * state. The fixture swaps the two store hooks for lambdas, so a saved setting lands in a test
 * variable. Sources and clip tables exist only after the preload routine has ended, so most tests
 * call RunPreload first. The tests that ask for sound earlier expect no plays at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/data/AudioClip.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/data/Resources.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "services/AudioManager.h"

namespace {

// A new fixture object, and with it a new Engine, is built for each test. The engine is a member,
// so it exists before SetUp asks for the manager instance.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clips are looked up by paths relative to this root, so it has to be set before a preload
        // runs.
        Resources::SetRoot(GAME_ASSET_DIR);
        manager = AudioManager::Instance();
        manager->storeSound = [this](bool on) { storedSound = on; };
        manager->storeBGM = [this](bool on) { storedBGM = on; };
    }
    // The root is static state that outlives the fixture. One test points it at a temporary
    // folder, and resetting it here works even when an ASSERT ends that test early.
    void TearDown() override { Resources::SetRoot(GAME_ASSET_DIR); }

    /// Runs the preload to its end; returns the physics steps it took.
    int RunPreload() {
        RoutineHandle handle = manager->StartRoutine(manager->Preload());
        const uint64_t before = engine.clock().physicsStepCount;
        // The limit of 200 frames, 4 s of clock time, turns a routine that never ends into a
        // failed expectation instead of a hang.
        for (int frame = 0; frame < 200 && handle.IsRunning(); ++frame) engine.Tick(0.02);
        EXPECT_FALSE(handle.IsRunning());
        return static_cast<int>(engine.clock().physicsStepCount - before);
    }
    RecordingAudioBackend& recorder() { return *Audio::Recorder(); }
    // Filters the record by the voice of one source, so plays on the other sources don't disturb
    // the counts. The source must exist, which means after the preload.
    std::vector<AudioPlayRecord> PlaysOf(const Ref<AudioSource>& source) { return recorder().PlaysOf(source->voice()); }

    Engine engine;
    AudioManager* manager = nullptr;
    // Empty until the hook runs, so a test can tell "never stored" from "stored false".
    std::optional<bool> storedSound;
    std::optional<bool> storedBGM;
};

TEST_F(AudioManagerTest, PreloadFillsBothTablesInOrderOneLoadAtATime) {
    const int steps = RunPreload();
    // 1 + 16 effects + 2 music clips = 19. It is a lower bound because a load may take more than
    // one step.
    EXPECT_GE(steps, 19);  // one step before the loads, then at least one per clip
    // The size is asserted, not just expected, because the loop below indexes the table up to 15.
    ASSERT_EQ(manager->SFXClip.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(manager->SFXClip[i]) << i;
        // The table position is the effect number: slot i must hold the clip that SBSFX(i) names.
        EXPECT_EQ(manager->SFXClip[i]->name, AudioManager::SBSFX(i));
    }
    EXPECT_EQ(manager->SFXClip.front()->name, "Accept");
    EXPECT_EQ(manager->SFXClip.back()->name, "Portal_Exit");
    ASSERT_EQ(manager->BGMClip.size(), 2u);
    EXPECT_EQ(manager->BGMClip[0]->name, "Car");
    EXPECT_EQ(manager->BGMClip[1]->name, "Tire");

    // The four sources on the manager's own object, in order, none playing on creation.
    auto sources = manager->gameObject().GetComponents<AudioSource>();
    // GetComponents returns the sources in the order they were added, so this also pins the
    // creation order.
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[0], manager->audioSourceSFX.Get());
    EXPECT_EQ(sources[1], manager->audioSourceBGM.Get());
    EXPECT_EQ(sources[2], manager->audioSourceTire.Get());
    EXPECT_EQ(sources[3], manager->audioSourceEngine.Get());
    for (AudioSource* s : sources) EXPECT_FALSE(s->playOnAwake);
    EXPECT_TRUE(recorder().plays().empty());
}

TEST_F(AudioManagerTest, EffectNamesCoverExactlyZeroToFifteen) {
    // Covers both edges, 0 and 15 inside and -1 and 16 just outside, then values far out. The
    // smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    const std::pair<int, const char*> cases[] = {
        {0, "Accept"},         {1, "BuyButton"},  {2, "Coin"},         {3, "Decline"},       {4, "Win"},
        {5, "Lose"},           {6, "Random"},     {7, "GetSkin"},      {8, "Finish_Cheer"},  {9, "Finish_Hole_01"},
        {10, "Hit"},           {11, "Explode_01"}, {12, "Unlocking"},  {13, "Boost"},        {14, "Portal_Enter"},
        {15, "Portal_Exit"},   {-1, ""},          {16, ""},            {-2147483647 - 1, ""}, {1000, ""},
    };
    for (const auto& [value, name] : cases) EXPECT_EQ(AudioManager::SBSFX(value), name) << value;
}

TEST_F(AudioManagerTest, TyreLoopStartsOnceAndRestartsAfterAStop) {
    RunPreload();
    manager->PlayTire(true);
    // A repeated request while the loop runs must not reach the source again, so the record still
    // holds one play.
    manager->PlayTire(true);
    EXPECT_TRUE(manager->isPlay);
    ASSERT_EQ(PlaysOf(manager->audioSourceTire).size(), 1u);
    manager->PlayTire(false);
    EXPECT_FALSE(manager->isPlay);
    EXPECT_FALSE(manager->audioSourceTire->isPlaying());
    manager->PlayTire(true);
    // The record keeps the whole history, so index 0 is the first start and index 1 the restart
    // after the stop.
    auto plays = PlaysOf(manager->audioSourceTire);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].clip, "Tire");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_TRUE(manager->audioSourceTire->isPlaying());
}

TEST_F(AudioManagerTest, EngineLoopRestartsWhilePlayingAndStops) {
    RunPreload();
    manager->PlayCar(true);
    // Moves the clock on so that the second start gets a later time stamp. Unlike the tyre loop, a
    // repeated request here does start the clip again.
    engine.Tick(0.5);
    manager->PlayCar(true);
    auto plays = PlaysOf(manager->audioSourceEngine);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].clip, "Car");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_GT(plays[1].atRealSeconds, plays[0].atRealSeconds);
    manager->PlayCar(false);
    EXPECT_FALSE(manager->audioSourceEngine->isPlaying());
}

TEST_F(AudioManagerTest, MuteSoundSilencesEffectsAndLoopsButNotMusicAndStoresTheSetting) {
    RunPreload();
    manager->MuteSound(true);
    EXPECT_TRUE(manager->audioSourceSFX->mute());
    EXPECT_TRUE(manager->audioSourceTire->mute());
    EXPECT_TRUE(manager->audioSourceEngine->mute());
    EXPECT_FALSE(manager->audioSourceBGM->mute());
    // The stored value means "sound on", the opposite of the mute argument: MuteSound(true) stores
    // false.
    EXPECT_EQ(storedSound, false);
    // A muted effect is still sent to its source and recorded; the mute flag on the record is what
    // shows it was silent.
    manager->PlaySFX(SFX::COIN);
    EXPECT_TRUE(PlaysOf(manager->audioSourceSFX).back().mute);

    manager->MuteSound(false);
    EXPECT_FALSE(manager->audioSourceSFX->mute());
    EXPECT_FALSE(manager->audioSourceTire->mute());
    EXPECT_FALSE(manager->audioSourceEngine->mute());
    EXPECT_EQ(storedSound, true);
}

TEST_F(AudioManagerTest, MuteBGMMutesOnlyTheMusicAndStoresTheSetting) {
    RunPreload();
    manager->MuteBGM(true);
    EXPECT_EQ(storedBGM, false);
    // One rule checks all four sources: muted exactly when the source is the music source.
    for (AudioSource* s : manager->gameObject().GetComponents<AudioSource>())
        EXPECT_EQ(s->mute(), s == manager->audioSourceBGM.Get());
    // A muted source stays muted whichever track comes next.
    manager->PlayMusic(AudioManager::MenuMusic());
    EXPECT_TRUE(PlaysOf(manager->audioSourceBGM).back().mute);
    manager->MuteBGM(false);
    EXPECT_EQ(storedBGM, true);
    EXPECT_FALSE(manager->audioSourceBGM->mute());
}

TEST_F(AudioManagerTest, MusicLoopsOneTrackAtATimeAndATrackThatPlaysGoesOn) {
    manager->PlayMusic(AudioManager::MenuMusic());  // before the preload: no source yet
    EXPECT_TRUE(recorder().plays().empty());
    RunPreload();
    manager->PlayMusic(AudioManager::MenuMusic());
    manager->PlayMusic(AudioManager::MenuMusic());  // the menu shown again: no restart
    auto plays = PlaysOf(manager->audioSourceBGM);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Menu");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(manager->musicTrack(), "Menu");
    // A weak pointer does not keep the clip alive, so it expires only when the last owner has let
    // the menu track go.
    std::weak_ptr<AudioClip> menu = manager->audioSourceBGM->clip;

    // Stage 23 lies in the third group of ten, 21 to 30, which has the Jungle track.
    manager->PlayMusic(AudioManager::ThemeMusic(23));
    plays = PlaysOf(manager->audioSourceBGM);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].clip, "Jungle");
    EXPECT_TRUE(menu.expired()) << "the track before is let go";

    // A missing track: the music stops, with a warning, and the next good one plays.
    LogCapture log;
    manager->PlayMusic("NoSuchTrack");
    EXPECT_FALSE(manager->audioSourceBGM->isPlaying());
    EXPECT_EQ(manager->musicTrack(), "");
    EXPECT_TRUE(log.Contains("Audio/Music/NoSuchTrack"));
    // The menu track has played before, but it must start again because the failed request ended
    // the music.
    manager->PlayMusic(AudioManager::MenuMusic());
    EXPECT_TRUE(manager->audioSourceBGM->isPlaying());
}

TEST_F(AudioManagerTest, EachThemeHasItsTrackByTensOfStages) {
    // The pairs sit on the borders of the groups: 10 is still Desert and 11 already Beach, 40 is
    // Snow and 41 Mountain. Stages outside 1 to 50 take the nearest end, so 0 gives Desert and 99
    // gives Mountain.
    const std::pair<int, const char*> cases[] = {{1, "Desert"},  {10, "Desert"}, {11, "Beach"},   {20, "Beach"},
                                                 {21, "Jungle"}, {31, "Snow"},   {40, "Snow"},    {41, "Mountain"},
                                                 {50, "Mountain"}, {0, "Desert"}, {99, "Mountain"}};
    // ThemeMusic returns a C string, so the characters are compared and not the pointers.
    for (const auto& [stage, track] : cases) EXPECT_STREQ(AudioManager::ThemeMusic(stage), track) << stage;
}

TEST_F(AudioManagerTest, BeforePreloadPlayRequestsDoNothingAndMuteOnlyStores) {
    manager->PlayBGM(BGM::CAR);
    manager->PlaySFX(SFX::COIN);
    manager->PlayCar(true);
    manager->PlayTire(true);
    manager->MuteSound(true);
    EXPECT_TRUE(recorder().plays().empty());
    EXPECT_FALSE(manager->isPlay);  // so the tyre loop still starts once the sources exist
    EXPECT_EQ(storedSound, false);
}

TEST_F(AudioManagerTest, EffectsOverlapOnTheEffectSource) {
    RunPreload();
    manager->PlaySFX(SFX::COIN);
    manager->PlaySFX(SFX::COIN);
    // 16 and -1 lie just outside the effect range of 0 to 15 and must add no play.
    manager->PlaySFX(static_cast<SFX>(16));
    manager->PlaySFX(static_cast<SFX>(-1));
    auto plays = PlaysOf(manager->audioSourceSFX);
    ASSERT_EQ(plays.size(), 2u);
    for (const auto& p : plays) {
        EXPECT_EQ(p.clip, "Coin");
        EXPECT_TRUE(p.oneShot);
    }
    // Counts the plays of all sources, so the two bad requests did not end up on another source
    // either.
    EXPECT_EQ(recorder().plays().size(), 2u);
}

TEST_F(AudioManagerTest, PlayBGMLoopsTheChosenClipOnTheMusicSource) {
    RunPreload();
    manager->PlayBGM(BGM::TIRE);
    // The music table has two clips, so index 5 is out of range and adds no play.
    manager->PlayBGM(static_cast<BGM>(5));
    auto plays = PlaysOf(manager->audioSourceBGM);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Tire");
    EXPECT_TRUE(plays[0].loop);
}

TEST_F(AudioManagerTest, MissingClipsStayEmptyWithAWarningAndPlayNothing) {
    // An asset folder holding only the accept click.
    const auto dir = std::filesystem::temp_directory_path() / "audio_manager_missing_clips";
    // Clears what an earlier run may have left. Without this, copy_file would throw because its
    // target already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Audio/SFX");
    std::filesystem::copy_file(std::filesystem::path(GAME_ASSET_DIR) / "Audio/SFX/Accept.wav", dir / "Audio/SFX/Accept.wav");
    // A file that is not a sound at all counts as missing.
    std::filesystem::create_directories(dir / "Audio/SFX");
    { std::ofstream(dir / "Audio/SFX/Coin.wav") << "not a wave file"; }
    Resources::SetRoot(dir.string());

    // Has to exist before the preload, since the warnings are logged while the clips load.
    LogCapture log;
    RunPreload();
    ASSERT_TRUE(manager->SFXClip[0]);
    // Slot 2 is Coin: its file exists but can't be read as a sound, so it stays empty like the
    // absent ones. The tables keep their full size, and later effects keep their numbers.
    for (int i = 1; i < 16; ++i) EXPECT_FALSE(manager->SFXClip[i]) << i;
    EXPECT_FALSE(manager->BGMClip[0]);
    EXPECT_TRUE(log.Contains("This Path: Audio/SFX/Coin may not be found, therefore return null"));
    EXPECT_TRUE(log.Contains("This Path: Audio/SFX/Tire may not be found, therefore return null"));

    manager->PlaySFX(SFX::COIN);
    manager->PlayCar(true);
    manager->PlayTire(true);
    manager->PlaySFX(SFX::ACCEPT);
    // Of the four requests only Accept has a clip, so the record holds exactly one play.
    ASSERT_EQ(recorder().plays().size(), 1u);
    EXPECT_EQ(recorder().plays()[0].clip, "Accept");
    std::filesystem::remove_all(dir);
}

}  // namespace

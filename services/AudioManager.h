#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "services/SingletonBehaviour.h"
#include "services/SoundIds.h"

class AudioClip;
class AudioSource;

/// The single owner of the game's sound: loads the effects and the two car loops,
/// plays effects as overlapping one-shots, runs the engine and tyre loops, and
/// mutes on the player's setting.
class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    /// Effect clips indexed by SFX; an entry stays empty if its clip is missing.
    std::vector<std::shared_ptr<AudioClip>> SFXClip;
    /// Loop clips indexed by BGM: the engine, then the tyres.
    std::vector<std::shared_ptr<AudioClip>> BGMClip;
    Ref<AudioSource> audioSourceBGM;
    Ref<AudioSource> audioSourceTire;
    Ref<AudioSource> audioSourceEngine;
    Ref<AudioSource> audioSourceSFX;
    /// The tyre loop is playing.
    bool isPlay = false;

    /// Where MuteSound and MuteBGM store the player's setting (the game manager's
    /// Sound and BGM properties, which save the player record). Empty: not stored.
    std::function<void(bool)> storeSound;
    std::function<void(bool)> storeBGM;

    /// Creates the four sources and loads every clip, one at a time.
    Routine Preload();
    void PlaySFX(SFX sfx);
    void PlayCar(bool act);
    void PlayTire(bool act);
    void PlayBGM(BGM bgm);
    /// `sound` true mutes effects, engine and tyres (not the music source) and stores Sound off.
    void MuteSound(bool sound);
    /// `sound` true mutes the music source and stores BGM off; false unmutes and stores it on.
    void MuteBGM(bool sound);

    /// Plays music track `name` (Audio/Music/<name>) looping on the music source; a
    /// track that already plays goes on undisturbed. Only the track on the source is
    /// kept in memory: the one before is let go. Nothing before the preload, nor for a
    /// missing track (the music stops; a warning names it).
    void PlayMusic(const std::string& name);
    void StopMusic();
    /// The track on the music source, "" for none.
    const std::string& musicTrack() const { return musicName_; }
    /// The menu's track, and the track of each theme by stage number (ten stages a theme).
    static const char* MenuMusic();
    static const char* ThemeMusic(int stage);

    /// The clip name of an effect; empty outside 0 to 15.
    static std::string SBSFX(int sfx);

private:
    static Routine PreloadSteps(Ref<AudioManager> self);

    std::shared_ptr<AudioClip> music_;
    std::string musicName_;
};

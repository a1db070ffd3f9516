/*
 * Resolves sound ids to clips and plays them on four sources that the preload adds to the
 * manager's own object. Until that has run the source handles are empty: play calls return early,
 * and mute calls reach no source but still store the setting. Effect and loop clips sit in two
 * tables indexed by id, while a music track is read from its file when it is started. Music and
 * PlayBGM share one source, so both keep musicName_ in step with what that source holds.
 */
#include "services/AudioManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/data/AudioClip.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Resources.h"
#include "services/Const.h"
#include "services/PreLoader.h"

// Placed in the start scene; it has no designer fields (its preload makes everything).
GAME_COMPONENT(AudioManager);

// A number that matches no case gives the empty string, which PreloadSteps reads as "no clip for
// this id" and skips. The names are file names under Const::SFX_PATH, so FINISH loads
// "Audio/SFX/Finish_Cheer".
std::string AudioManager::SBSFX(int sfx) {
    switch (static_cast<SFX>(sfx)) {
        case SFX::ACCEPT: return "Accept";
        case SFX::BUY: return "BuyButton";
        case SFX::COIN: return "Coin";
        case SFX::DECLINE: return "Decline";
        case SFX::WIN: return "Win";
        case SFX::LOSE: return "Lose";
        case SFX::RANDOM: return "Random";
        case SFX::GETSKIN: return "GetSkin";
        case SFX::FINISH: return "Finish_Cheer";
        case SFX::FINISH_HOLE: return "Finish_Hole_01";
        case SFX::HIT: return "Hit";
        case SFX::EXPLODE: return "Explode_01";
        case SFX::UNLOCK: return "Unlocking";
        case SFX::BOOST: return "Boost";
        case SFX::PORTAL_ENTER: return "Portal_Enter";
        case SFX::PORTAL_EXIT: return "Portal_Exit";
    }
    return "";
}

Routine AudioManager::Preload() { return PreloadSteps(Ref<AudioManager>(this)); }

Routine AudioManager::PreloadSteps(Ref<AudioManager> self) {
    // Run inside the caller's routine too: that chain ends with the manager, so
    // `self` holds after every wait.
    {
        GameObject& holder = self->gameObject();
        // The loop runs over the addresses of the handles, so each new source is stored in its own
        // member.
        for (Ref<AudioSource>* slot : {&self->audioSourceSFX, &self->audioSourceBGM, &self->audioSourceTire,
                                       &self->audioSourceEngine}) {
            AudioSource& source = holder.AddComponent<AudioSource>();
            source.playOnAwake = false;
            *slot = &source;
        }
        // Both tables get their full size before the first wait. The indexed writes below stay in
        // range, and a PlaySFX during loading finds a null entry and plays nothing.
        self->SFXClip.assign(Const::TOTAL_SFX, nullptr);
        self->BGMClip.assign(Const::TOTAL_BGM, nullptr);
    }
    co_await NextPhysicsStep{};
    for (int i = 0; i < Const::TOTAL_SFX; ++i) {
        const std::string name = SBSFX(i);
        if (name.empty()) continue;
        std::shared_ptr<AudioClip> loaded;
        // The callback writes to a local by reference. This holds because the wait lasts until
        // LoadAudio has ended, and the local lives in this routine's frame until then.
        co_await PreLoader::LoadAudio(Const::SFX_PATH + name, [&loaded](std::shared_ptr<AudioClip> clip) { loaded = clip; });
        if (!loaded) Log::Warning("sound " + Const::SFX_PATH + name + " is missing or unreadable; it plays as silence");
        self->SFXClip[static_cast<size_t>(i)] = loaded;
    }
    // The order is fixed by the players: PlayCar takes entry 0 and PlayTire entry 1. The list
    // needs at least TOTAL_BGM names, or the loop below reads past its end.
    const char* loops[] = {"Car", "Tire"};
    for (int i = 0; i < Const::TOTAL_BGM; ++i) {
        std::shared_ptr<AudioClip> loaded;
        co_await PreLoader::LoadAudio(Const::SFX_PATH + loops[i], [&loaded](std::shared_ptr<AudioClip> clip) { loaded = clip; });
        if (!loaded) Log::Warning(std::string("sound ") + Const::SFX_PATH + loops[i] + " is missing or unreadable; it plays as silence");
        self->BGMClip[static_cast<size_t>(i)] = loaded;
    }
}

void AudioManager::PlaySFX(SFX sfx) {
    const int index = static_cast<int>(sfx);
    if (!audioSourceSFX || index < 0 || index >= static_cast<int>(SFXClip.size())) return;
    const auto& clip = SFXClip[static_cast<size_t>(index)];
    if (clip) audioSourceSFX->PlayOneShot(clip);
}

void AudioManager::PlayCar(bool act) {
    if (!audioSourceEngine) return;
    // No flag filters repeats here, unlike in PlayTire: each call with true sets the clip and
    // calls Play again.
    if (act) {
        audioSourceEngine->loop = true;
        audioSourceEngine->clip = BGMClip.size() > 0 ? BGMClip[0] : nullptr;
        audioSourceEngine->Play();
    } else {
        audioSourceEngine->Stop();
    }
}

void AudioManager::PlayTire(bool act) {
    if (!audioSourceTire) return;
    if (act) {
        // Repeated requests stop here, so Play is called once per on-off cycle. The flag is set
        // only after the source check, so a call before the preload does not block a later one.
        if (isPlay) return;
        isPlay = true;
        audioSourceTire->loop = true;
        audioSourceTire->clip = BGMClip.size() > 1 ? BGMClip[1] : nullptr;
        audioSourceTire->Play();
    } else {
        isPlay = false;
        audioSourceTire->Stop();
    }
}

void AudioManager::PlayBGM(BGM bgm) {
    const int index = static_cast<int>(bgm);
    if (!audioSourceBGM || BGMClip.empty()) return;
    if (index < 0 || index >= static_cast<int>(BGMClip.size())) return;
    audioSourceBGM->loop = true;
    audioSourceBGM->clip = BGMClip[static_cast<size_t>(index)];
    // The loop has replaced the music track. If the name stayed, a later PlayMusic of that same
    // track would see a playing source, return early and leave the loop running.
    music_.reset();
    musicName_.clear();
    audioSourceBGM->Play();
}

void AudioManager::MuteSound(bool sound) {
    for (const Ref<AudioSource>& source : {audioSourceSFX, audioSourceTire, audioSourceEngine}) {
        if (source) source->SetMute(sound);
    }
    if (storeSound) storeSound(!sound);
}

void AudioManager::MuteBGM(bool sound) {
    if (audioSourceBGM) audioSourceBGM->SetMute(sound);
    if (storeBGM) storeBGM(!sound);
}

const char* AudioManager::MenuMusic() { return "Menu"; }

const char* AudioManager::ThemeMusic(int stage) {
    static constexpr const char* kThemes[] = {"Desert", "Beach", "Jungle", "Snow", "Mountain"};
    // Stages 1 to 10 give 0 and stage 11 gives 10 / 10 = 1, "Beach". Stage 50 gives 4, and the
    // clamp keeps later stages on "Mountain" and stages below 1 on "Desert".
    const int theme = std::clamp((stage - 1) / 10, 0, 4);
    return kThemes[theme];
}

void AudioManager::PlayMusic(const std::string& name) {
    AudioSource* source = audioSourceBGM.Get();
    if (!source) return;
    // Both tests are needed: the name alone would also match a track that has ended, and a playing
    // source may hold another track.
    if (name == musicName_ && source->isPlaying()) return;
    // Straight from the file, past the resource cache: only the track playing is
    // kept, compressed as the file holds it, and decoded as it plays.
    std::shared_ptr<AudioClip> clip;
    const std::string file = Resources::FileFor(Const::MUSIC_PATH + name, AudioClip::kFileExtension);
    if (!file.empty()) clip = AudioClip::LoadFromFile(file);
    if (!clip) {
        Log::Warning("music track " + Const::MUSIC_PATH + name + " is missing; no music plays");
        StopMusic();
        return;
    }
    source->Stop();
    source->loop = true;
    source->clip = clip;
    music_ = clip;
    musicName_ = name;
    source->Play();
}

void AudioManager::StopMusic() {
    // The source and music_ each hold the clip, so both must let go before its memory can be
    // freed.
    if (AudioSource* source = audioSourceBGM.Get()) {
        source->Stop();
        source->clip.reset();
    }
    music_.reset();
    musicName_.clear();
}

/*
 * Plays the sources' sounds by streaming them into SDL_mixer's music hook. Open gets a device, or
 * the dummy driver, then builds the StreamingMixer for the format actually opened and hooks it in.
 * From then on the mixer's thread pulls samples, while the game's calls look up a voice here and
 * pass on to the streams. This class keeps each voice's volume and mute, and the streams get only
 * the resulting loudness. The destructor takes everything down, hook first.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/AudioClip.h"
#include "platform/base/Log.h"

namespace {

constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kBufferSamples = 1024;

/// True on a Linux machine that shows no sound card and no sound server, where
/// asking ALSA only fills the console with its complaints before failing.
bool NoSoundOutputVisible() {
#ifdef __linux__
    if (std::getenv("SDL_AUDIODRIVER")) return false;  // the user chose a driver: let SDL try it
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir(runtime);
        // With `ec` the checks do not throw; a path that cannot be examined counts as absent.
        if (std::filesystem::exists(dir + "/pulse/native", ec) || std::filesystem::exists(dir + "/pipewire-0", ec))
            return false;
    }
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return true;
    std::string first;
    std::getline(cards, first);
    return first.find("no soundcards") != std::string::npos;
#else
    return false;
#endif
}

}  // namespace

bool MixerAudioBackend::TryOpen(std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kDeviceFrequency, AUDIO_S16SYS, kDeviceChannels, kBufferSamples) != 0) {
        failure = Mix_GetError();
        // Undoes the init above, so that a failed try leaves nothing open and Open can try again
        // with another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    std::string failure;
    if (NoSoundOutputVisible()) {
        Log::Info("audio: no sound card or sound server found, using the silent dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    if (!TryOpen(failure)) {
        // A machine without a sound card: play into SDL's dummy driver, silently.
        Log::Warning("audio: cannot open the sound device (" + failure + "), using the silent dummy driver");
        // Override priority outranks an SDL_AUDIODRIVER set in the environment, which would
        // otherwise pick the failed driver again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!TryOpen(failure)) {
            Log::Warning("audio: even the dummy driver failed: " + failure);
            return nullptr;
        }
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with another rate or channel count than asked for, and the
    // streams must deliver what it really takes.
    Mix_QuerySpec(&frequency, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver ? driver : "unknown";
    backend->name_ = "mixer (" + backend->driver_ + ", " + std::to_string(frequency) + " Hz)";
    // The mixer's own channels stay unused: every sound streams through its music hook.
    Mix_AllocateChannels(0);
    backend->streams_ = std::make_unique<StreamingMixer>(frequency, format, channels);
    Mix_HookMusic(&StreamingMixer::Mix, backend->streams_.get());
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Once the hook is off, the mixer's thread no longer reads the streams.
    Mix_HookMusic(nullptr, nullptr);
    streams_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const MixerAudioBackend*>(this)->Find(voice));
}

// Id n sits at index n - 1: with three voices, 3 reads voices_[2] and 4 gives null. A released id
// gives null too, so calls on it do nothing.
const MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId voice) const {
    if (voice == 0 || voice > voices_.size()) return nullptr;
    const Voice& v = voices_[voice - 1];
    return v.live ? &v : nullptr;
}

// Released ids are used again, last one first: after creating 1, 2 and 3 and releasing 2, the next
// voice is 2. All fields are set anew, so no setting of the former owner remains.
VoiceId MixerAudioBackend::CreateVoice(std::string_view /*label*/, float volume, bool mute) {
    VoiceId id = 0;
    if (!freeVoices_.empty()) {
        id = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        voices_.emplace_back();
        id = static_cast<VoiceId>(voices_.size());
    }
    Voice& v = voices_[id - 1];
    v.live = true;
    v.volume = volume;
    v.mute = mute;
    return id;
}

void MixerAudioBackend::ReleaseVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // Must come before `live` is cleared, as Stop looks the voice up again. A second release finds
    // no voice, so an id is never listed as free twice.
    Stop(voice);
    v->live = false;
    freeVoices_.push_back(voice);
}

void MixerAudioBackend::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop) {
    const Voice* v = Find(voice);
    if (!v || !clip) return;
    streams_->Play(voice, clip, loop, v->Heard());
}

void MixerAudioBackend::PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    const Voice* v = Find(voice);
    if (!v || !clip) return;
    streams_->PlayOneShot(voice, clip, v->Heard(), volumeScale);
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (Find(voice)) streams_->Stop(voice);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = volume;
    // While muted this sends 0; the stored volume is heard again once SetMute(false) sends it.
    streams_->SetVolume(voice, v->Heard());
}

void MixerAudioBackend::SetMute(VoiceId voice, bool mute) {
    Voice* v = Find(voice);
    if (!v) return;
    v->mute = mute;
    streams_->SetVolume(voice, v->Heard());
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const { return Find(voice) && streams_->IsPlaying(voice); }

bool MixerAudioBackend::AnyChannelPlaying() const { return streams_->AnyPlaying(); }

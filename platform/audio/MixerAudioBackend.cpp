#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <cstring>

#include "platform/data/AudioClip.h"
#include "platform/base/Log.h"

namespace {

constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kBufferSamples = 1024;

int ToMixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

/// True on a Linux machine that shows no sound card and no sound server, where
/// asking ALSA only fills the console with its complaints before failing.
bool NoSoundOutputVisible() {
#ifdef __linux__
    if (std::getenv("SDL_AUDIODRIVER")) return false;  // the user chose a driver: let SDL try it
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir(runtime);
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
    Mix_QuerySpec(&frequency, &format, &channels);
    backend->frequency_ = frequency;
    backend->format_ = format;
    backend->deviceChannels_ = channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver ? driver : "unknown";
    backend->name_ = "mixer (" + backend->driver_ + ", " + std::to_string(frequency) + " Hz)";
    Mix_AllocateChannels(0);
    backend->streams_ = std::make_unique<StreamingMixer>(frequency, format, channels);
    Mix_HookMusic(&StreamingMixer::Mix, backend->streams_.get());
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Once the hook is off, the mixer's thread no longer reads the streams.
    Mix_HookMusic(nullptr, nullptr);
    streams_.reset();
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : chunks_) FreeChunk(converted);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const MixerAudioBackend*>(this)->Find(voice));
}

const MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId voice) const {
    if (voice == 0 || voice > voices_.size()) return nullptr;
    const Voice& v = voices_[voice - 1];
    return v.live ? &v : nullptr;
}

VoiceId MixerAudioBackend::CreateVoice(std::string_view /*label*/, float volume, bool mute) {
    VoiceId id = 0;
    if (!freeVoices_.empty()) {
        id = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        Voice fresh;
        fresh.firstChannel = allocatedChannels_;
        allocatedChannels_ += ChannelsPerVoice();
        Mix_AllocateChannels(allocatedChannels_);
        voices_.push_back(fresh);
        id = static_cast<VoiceId>(voices_.size());
    }
    Voice& v = voices_[id - 1];
    v.live = true;
    v.volume = volume;
    v.mute = mute;
    v.oneShotScale.assign(kOneShotChannels, 1.0f);
    // The one-shot channels form a group tagged with the voice, so a free one is found quickly.
    Mix_GroupChannels(v.firstChannel + 1, v.firstChannel + kOneShotChannels, static_cast<int>(id));
    for (int i = 0; i < ChannelsPerVoice(); ++i) ApplyVolume(v, i);
    return id;
}

void MixerAudioBackend::ReleaseVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Stop(voice);
    v->live = false;
    freeVoices_.push_back(voice);
}

int MixerAudioBackend::MixerVolume(const Voice& voice) const { return ToMixerVolume(voice.mute ? 0.0f : voice.volume); }

void MixerAudioBackend::ApplyVolume(const Voice& voice, int channelIndex) const {
    float volume = voice.mute ? 0.0f : voice.volume;
    if (channelIndex > 0) volume *= voice.oneShotScale[static_cast<size_t>(channelIndex - 1)];
    Mix_Volume(voice.firstChannel + channelIndex, ToMixerVolume(volume));
}

void MixerAudioBackend::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    if (clip->compressed) {
        Mix_HaltChannel(v->firstChannel);
        streams_->Start(voice, clip, loop, MixerVolume(*v));
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    streams_->Stop(voice);
    Mix_HaltChannel(v->firstChannel);
    ApplyVolume(*v, 0);
    if (Mix_PlayChannel(v->firstChannel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play " + clip->name + ": " + Mix_GetError());
    }
}

void MixerAudioBackend::PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int tag = static_cast<int>(voice);
    int channel = Mix_GroupAvailable(tag);
    if (channel < 0) {
        channel = Mix_GroupOldest(tag);
        if (channel < 0) channel = v->firstChannel + 1;
        Mix_HaltChannel(channel);
    }
    const int index = channel - v->firstChannel;
    v->oneShotScale[static_cast<size_t>(index - 1)] = std::clamp(volumeScale, 0.0f, 1.0f);
    ApplyVolume(*v, index);
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        Log::Warning("audio: cannot play " + clip->name + ": " + Mix_GetError());
    }
}

void MixerAudioBackend::Stop(VoiceId voice) {
    const Voice* v = Find(voice);
    if (!v) return;
    streams_->Stop(voice);
    for (int i = 0; i < ChannelsPerVoice(); ++i) Mix_HaltChannel(v->firstChannel + i);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = volume;
    for (int i = 0; i < ChannelsPerVoice(); ++i) ApplyVolume(*v, i);
    streams_->SetVolume(voice, MixerVolume(*v));
}

void MixerAudioBackend::SetMute(VoiceId voice, bool mute) {
    Voice* v = Find(voice);
    if (!v) return;
    v->mute = mute;
    for (int i = 0; i < ChannelsPerVoice(); ++i) ApplyVolume(*v, i);
    streams_->SetVolume(voice, MixerVolume(*v));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && (Mix_Playing(v->firstChannel) != 0 || streams_->IsPlaying(voice));
}

bool MixerAudioBackend::AnyChannelPlaying() const {
    return (allocatedChannels_ > 0 && Mix_Playing(-1) > 0) || streams_->AnyPlaying();
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        if (it->second.clip.lock() == clip) return it->second.chunk;
        FreeChunk(it->second);  // an old clip at the same address
        chunks_.erase(it);
    }
    DropDeadChunks();
    if (clip->empty()) {
        Log::Warning("audio: clip " + clip->name + " holds no sound");
        return nullptr;
    }
    // A compressed clip played over others (not streamed) is decoded for its chunk.
    const std::vector<int16_t> decoded = clip->compressed ? clip->DecodedSamples() : std::vector<int16_t>{};
    const std::vector<int16_t>& samples = clip->compressed ? decoded : clip->samples;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, format_,
                          static_cast<Uint8>(deviceChannels_), frequency_) < 0) {
        Log::Warning("audio: cannot convert clip " + clip->name + ": " + SDL_GetError());
        return nullptr;
    }
    const size_t bytes = samples.size() * sizeof(int16_t);
    Converted converted;
    converted.clip = clip;
    converted.data.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(converted.data.data(), samples.data(), bytes);
    size_t convertedBytes = bytes;
    if (cvt.needed) {
        cvt.buf = converted.data.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Log::Warning("audio: cannot convert clip " + clip->name + ": " + SDL_GetError());
            return nullptr;
        }
        convertedBytes = static_cast<size_t>(cvt.len_cvt);
    }
    converted.data.resize(convertedBytes);
    converted.chunk = Mix_QuickLoad_RAW(converted.data.data(), static_cast<Uint32>(converted.data.size()));
    if (!converted.chunk) {
        Log::Warning("audio: cannot hand clip " + clip->name + " to the mixer: " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = converted.chunk;
    chunks_.emplace(clip.get(), std::move(converted));
    return chunk;
}

void MixerAudioBackend::DropDeadChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            FreeChunk(it->second);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

void MixerAudioBackend::FreeChunk(Converted& converted) {
    if (!converted.chunk) return;
    // The mixer must not read a chunk after we free it.
    for (int channel = 0; channel < allocatedChannels_; ++channel) {
        if (Mix_GetChunk(channel) == converted.chunk) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(converted.chunk);
    converted.chunk = nullptr;
}

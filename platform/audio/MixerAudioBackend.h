#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/StreamingMixer.h"

struct Mix_Chunk;

/// Plays through SDL2_mixer. Every voice owns a block of mixer channels: the first
/// plays the source's clip, the others its one-shots (the oldest one-shot gives way
/// when all are busy). Decoded clips are converted once to the device format and
/// kept as mixer chunks for as long as the clip lives; a compressed clip (the music)
/// played by `Play` streams instead, decoded as it plays, and is never held whole.
class MixerAudioBackend : public AudioBackend {
public:
    /// Channels a voice has for one-shots that overlap.
    static constexpr int kOneShotChannels = 8;

    /// Opens the device; with no usable device falls back to SDL's silent dummy
    /// driver. Empty (with a log line) when not even that opens.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string_view name() const override { return name_; }
    /// The SDL audio driver in use ("pulseaudio", "dummy", "disk", ...).
    const std::string& driver() const { return driver_; }

    VoiceId CreateVoice(std::string_view label, float volume, bool mute) override;
    void ReleaseVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;
    bool IsPlaying(VoiceId voice) const override;

    /// Whether any channel of any voice still sounds.
    bool AnyChannelPlaying() const;

private:
    MixerAudioBackend() = default;
    static bool TryOpen(std::string& failure);

    struct Voice {
        int firstChannel = 0;
        bool live = false;
        float volume = 1.0f;
        bool mute = false;
        std::vector<float> oneShotScale;  // per one-shot channel
    };
    struct Converted {
        std::weak_ptr<AudioClip> clip;
        std::vector<unsigned char> data;
        Mix_Chunk* chunk = nullptr;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    void DropDeadChunks();
    void FreeChunk(Converted& converted);
    void ApplyVolume(const Voice& voice, int channelIndex) const;
    int MixerVolume(const Voice& voice) const;
    static int ChannelsPerVoice() { return 1 + kOneShotChannels; }

    std::string name_;
    std::string driver_;
    int frequency_ = 44100;
    unsigned short format_ = 0;
    int deviceChannels_ = 2;
    int allocatedChannels_ = 0;
    std::vector<Voice> voices_;
    std::vector<VoiceId> freeVoices_;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::unique_ptr<StreamingMixer> streams_;
};

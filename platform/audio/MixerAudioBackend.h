#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/StreamingMixer.h"

/// Plays through SDL2_mixer's device. Every clip streams into the device's buffers
/// as it plays (`StreamingMixer`), read where the clip holds it: an effect's decoded
/// samples, a music track's compressed blocks. Each voice has its own clip and
/// up to `kOneShotChannels` overlapping one-shots (the oldest gives way when all
/// are busy).
class MixerAudioBackend : public AudioBackend {
public:
    /// One-shots a voice can have sounding together.
    static constexpr int kOneShotChannels = StreamingMixer::kOneShots;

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

    /// Whether anything of any voice still sounds.
    bool AnyChannelPlaying() const;

private:
    MixerAudioBackend() = default;
    static bool TryOpen(std::string& failure);

    struct Voice {
        bool live = false;
        float volume = 1.0f;
        bool mute = false;
        float Heard() const { return mute ? 0.0f : volume; }
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::string name_;
    std::string driver_;
    std::vector<Voice> voices_;
    std::vector<VoiceId> freeVoices_;
    std::unique_ptr<StreamingMixer> streams_;
};

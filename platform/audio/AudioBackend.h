#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class AudioClip;

/// One audio source's voice in a backend: its own channels, so that volume, mute
/// and stop reach this source's sounds only. 0 is "no voice".
using VoiceId = uint32_t;

/// Where the sound of the audio sources goes: the sound device through the mixer,
/// or a silent recorder for headless runs and tests. The source keeps its settings
/// and tells the backend about every change; clips handed in are never empty.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// A short name for log lines ("mixer (pulseaudio)", "recording").
    virtual std::string_view name() const = 0;

    /// A fresh voice for a source; `label` names the source in records and log lines.
    virtual VoiceId CreateVoice(std::string_view label, float volume, bool mute) = 0;
    /// Stops everything of the voice and gives its channels back.
    virtual void ReleaseVoice(VoiceId voice) = 0;

    /// Starts `clip` on the voice's own channel from its first sample, replacing
    /// what that channel played; one-shots keep sounding.
    virtual void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop) = 0;
    /// Plays `clip` once, mixed over whatever the voice plays. `volumeScale` 0..1
    /// multiplies the voice's volume.
    virtual void PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) = 0;
    /// Stops the voice's clip and its one-shots.
    virtual void Stop(VoiceId voice) = 0;

    /// 0..1.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetMute(VoiceId voice, bool mute) = 0;

    /// Whether the clip started by `Play` still sounds (a loop sounds until stopped).
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

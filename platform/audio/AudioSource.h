#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/audio/AudioBackend.h"

class AudioClip;

/// Plays sound from an object: one clip of its own (`Play`, `Stop`, optionally
/// looping) and any number of one-shots mixed over it (`PlayOneShot`). Volume and
/// mute act on everything this source plays and nothing else. A disabled source
/// plays nothing, and disabling it stops it.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    /// The clip that `Play` starts.
    std::shared_ptr<AudioClip> clip;
    /// Read when `Play` starts the clip.
    bool loop = false;
    /// Starts `clip` each time the source becomes active.
    bool playOnAwake = true;

    float volume() const { return volume_; }
    /// 0..1 (clamped).
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    /// Starts `clip` from its beginning, also when it already plays. Nothing without a clip.
    void Play();
    /// Stops the clip and the one-shots.
    void Stop();
    /// Plays `oneShot` once over whatever this source plays; `volumeScale` 0..1
    /// multiplies the source's volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// Whether the clip started by `Play` still sounds.
    bool isPlaying() const;

    /// This source's voice in the current backend (0 until it first needs one).
    VoiceId voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    /// The voice in the current backend, made on first use (or again after the backend changed).
    VoiceId Voice();
    bool HasCurrentVoice() const;
    void Release();

    float volume_ = 1.0f;
    bool mute_ = false;
    VoiceId voice_ = 0;
    uint64_t backendSerial_ = 0;
};

#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

/// What one source played, as the recorder saw it.
struct AudioPlayRecord {
    VoiceId voice = 0;
    std::string source;  ///< the label the source gave (its object's name)
    std::string clip;    ///< the clip's name
    bool oneShot = false;
    bool loop = false;
    float volume = 1.0f;  ///< the source's volume times the one-shot's scale
    bool mute = false;    ///< the source was muted when it played
    double atRealSeconds = 0.0;
};

/// The silent backend: plays nothing and records everything, so headless runs and
/// tests can tell what sounded. A non-looping clip counts as playing for its length
/// in real time (sound does not slow down with the game's time scale).
class RecordingAudioBackend : public AudioBackend {
public:
    std::string_view name() const override { return "recording"; }

    VoiceId CreateVoice(std::string_view label, float volume, bool mute) override;
    void ReleaseVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;
    bool IsPlaying(VoiceId voice) const override;

    /// Everything played, in order, by every voice.
    const std::vector<AudioPlayRecord>& plays() const { return plays_; }
    std::vector<AudioPlayRecord> PlaysOf(VoiceId voice) const;
    /// How many times the voice was stopped.
    int StopsOf(VoiceId voice) const;
    bool IsMuted(VoiceId voice) const;
    float VolumeOf(VoiceId voice) const;
    /// Voices created and not yet released.
    int liveVoices() const;
    void Clear() { plays_.clear(); }

private:
    struct Voice {
        std::string label;
        float volume = 1.0f;
        bool mute = false;
        bool live = false;
        bool playing = false;
        bool loop = false;
        double endsAt = 0.0;
        int stops = 0;
    };
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);
    static double Now();

    std::vector<Voice> voices_;
    std::vector<AudioPlayRecord> plays_;
};

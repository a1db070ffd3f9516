#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioBackend.h"

class AudioClip;

/// Plays compressed clips (the music) by decoding them a block at a time on the
/// mixer's thread, so that no track is ever held decoded: it is the mixer's music
/// hook, and mixes each stream into the buffer the way the mixer mixes a channel
/// (the same conversion to the device's format, the same volume arithmetic), so a
/// streamed clip sounds as the same clip decoded whole (to one step in 16 bits, where
/// SDL's float conversion rounds a block's edge differently). Loops turn back to
/// the first sample with no gap. Every call but `Mix` is from the game's thread.
class StreamingMixer {
public:
    /// The device's format as the mixer reports it.
    StreamingMixer(int frequency, uint16_t format, int channels);
    ~StreamingMixer();
    StreamingMixer(const StreamingMixer&) = delete;
    StreamingMixer& operator=(const StreamingMixer&) = delete;

    /// Starts `clip` (compressed) for the voice from its first sample, replacing
    /// what the voice streamed. `volume` 0..128 as the mixer's channels have it.
    /// False (with a log line) when the clip cannot be converted to the device's format.
    bool Start(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, int volume);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, int volume);
    /// Whether the voice's stream still sounds (a loop sounds until stopped).
    bool IsPlaying(VoiceId voice) const;
    bool AnyPlaying() const;

    /// The mixer's music hook: `self` is the StreamingMixer; adds every stream's next
    /// `len` bytes to `stream`.
    static void Mix(void* self, uint8_t* stream, int len);

private:
    struct Stream;
    void MixInto(uint8_t* stream, int len);
    /// Takes the voice's stream out of the list (to be freed outside the lock).
    std::unique_ptr<Stream> Take(VoiceId voice);

    int frequency_;
    uint16_t format_;
    int channels_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Stream>> streams_;
};

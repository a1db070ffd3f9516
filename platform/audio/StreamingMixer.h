#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioBackend.h"

class AudioClip;

/// Mixes every sound of the game into the device's buffers as it plays, as the
/// mixer's music hook. Each playing clip is a stream that reads its clip where it
/// is held (the decoded samples of an effect, the compressed blocks of a music track,
/// decoded a block at a time) and makes only the next buffer's worth in the device's
/// format: no sound is kept a second time, converted to the device's stereo. A clip
/// at the device's rate goes in as it is (mono on both sides); any other goes through
/// SDL's converter. Streams are mixed as the mixer mixes its channels (the same volume
/// arithmetic). A voice has one clip of its own and up to `kOneShots` one-shots over
/// it (the oldest gives way). Loops turn back to the first sample with no gap. Every
/// call but `Mix` is from the game's thread; streams are freed there too.
class StreamingMixer {
public:
    /// One-shots a voice can have sounding together.
    static constexpr int kOneShots = 8;

    /// The device's format as the mixer reports it.
    StreamingMixer(int frequency, uint16_t format, int channels);
    ~StreamingMixer();
    StreamingMixer(const StreamingMixer&) = delete;
    StreamingMixer& operator=(const StreamingMixer&) = delete;

    /// Starts `clip` as the voice's own clip from its first sample, replacing the one
    /// before; one-shots keep sounding. `volume` 0..1 (the voice's, mute applied).
    void Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
    /// Plays `clip` once over whatever the voice plays, at `volume` times `scale`.
    void PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volume, float scale);
    /// Stops the voice's clip and its one-shots.
    void Stop(VoiceId voice);
    /// The voice's volume 0..1 (mute applied), for its clip and its one-shots.
    void SetVolume(VoiceId voice, float volume);
    /// Whether the voice's own clip still sounds (a loop sounds until stopped).
    bool IsPlaying(VoiceId voice) const;
    bool AnyPlaying() const;

    /// The mixer's music hook: `self` is the StreamingMixer; adds every stream's next
    /// `len` bytes to `stream`.
    static void Mix(void* self, uint8_t* stream, int len);

private:
    struct Stream;
    using Streams = std::vector<std::unique_ptr<Stream>>;
    std::unique_ptr<Stream> Open(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, bool oneShot,
                                 float volume, float scale) const;
    void MixInto(uint8_t* stream, int len);
    /// Moves out (under the lock) the streams `drop` picks and those that have ended,
    /// to be freed by the caller outside it.
    template <typename Drop>
    Streams Take(Drop drop);
    void Add(std::unique_ptr<Stream> stream);
    /// The order of the voice's oldest sounding one-shot when it has `kOneShots` of them
    /// sounding; 0 (no stream's) while one more can start.
    uint64_t OldestIfAllBusy(VoiceId voice) const;

    int frequency_;
    uint16_t format_;
    int channels_;
    mutable std::mutex mutex_;
    Streams streams_;
    std::vector<int16_t> converted_;  // one stream's next buffer, on the mixer's thread
    uint64_t started_ = 0;  // the order streams began, for the oldest one-shot
};

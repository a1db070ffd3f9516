#include "platform/audio/StreamingMixer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/data/AdpcmSound.h"
#include "platform/data/AudioClip.h"

namespace {

/// Samples a stream feeds its converter at a time (per channel).
constexpr size_t kPieceFrames = 1024;

int ToMixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME + 0.5f); }

}  // namespace

struct StreamingMixer::Stream {
    VoiceId voice = 0;
    bool oneShot = false;
    uint64_t order = 0;
    std::shared_ptr<AudioClip> clip;  // held while it streams: the mixer reads it
    const AdpcmSound* compressed = nullptr;
    /// SDL's converter, for a clip whose rate or channels the device's 16-bit buffers
    /// do not take as they are; null when its samples go in directly (the game's own
    /// clips: 44.1 kHz mono into 44.1 kHz stereo).
    SDL_AudioStream* converter = nullptr;
    int channels = 1;        // the clip's
    int deviceChannels = 2;  // the device's (for a direct stream: the same, or 2 from 1)
    bool loop = false;
    float scale = 1.0f;
    int volume = 0;
    size_t next = 0;          // the next block (compressed) or frame (decoded) to read
    bool inputEnded = false;  // a clip played once has been read whole
    bool playing = true;
    std::vector<int16_t> piece;  // a compressed clip's decoded block
    size_t pieceAt = 0;
    size_t pieceCount = 0;

    ~Stream() {
        if (converter) SDL_FreeAudioStream(converter);
    }

    /// Up to `frames` of the clip's next samples, where they lie (in the clip, or in
    /// the block just decoded); 0 at the clip's end (a loop turns back first).
    size_t NextSamples(size_t frames, const int16_t*& from) {
        if (compressed) {
            if (pieceAt == pieceCount) {
                if (next >= compressed->blockCount()) {
                    if (!loop) return 0;
                    next = 0;
                }
                pieceCount = compressed->DecodeBlock(next++, piece.data());
                pieceAt = 0;
            }
            const size_t n = std::min(frames, pieceCount - pieceAt);
            from = piece.data() + pieceAt;
            pieceAt += n;
            return n;
        }
        if (next >= clip->frames()) {
            if (!loop) return 0;
            next = 0;
        }
        const size_t n = std::min(frames, clip->frames() - next);
        from = clip->samples.data() + next * static_cast<size_t>(channels);
        next += n;
        return n;
    }

    /// Writes the next `frames` in the device's 16-bit format into `out` directly; returns
    /// how many there were before the clip ended.
    size_t Direct(int16_t* out, size_t frames) {
        size_t written = 0;
        while (written < frames) {
            const int16_t* from = nullptr;
            const size_t n = NextSamples(frames - written, from);
            if (n == 0) {
                inputEnded = true;
                break;
            }
            int16_t* to = out + written * static_cast<size_t>(deviceChannels);
            if (channels == deviceChannels) {
                std::copy(from, from + n * static_cast<size_t>(channels), to);
            } else {
                for (size_t i = 0; i < n; ++i) to[2 * i] = to[2 * i + 1] = from[i];  // mono on both sides
            }
            written += n;
        }
        return written;
    }

    /// Feeds SDL's converter until `len` bytes in the device's format are ready or the clip ends.
    void FillConverter(int len) {
        while (!inputEnded && SDL_AudioStreamAvailable(converter) < len) {
            const int16_t* from = nullptr;
            const size_t n = NextSamples(kPieceFrames, from);
            if (n == 0) {
                inputEnded = true;
                SDL_AudioStreamFlush(converter);
                break;
            }
            const int bytes = static_cast<int>(n * static_cast<size_t>(channels) * sizeof(int16_t));
            if (SDL_AudioStreamPut(converter, from, bytes) < 0) inputEnded = true;  // out of memory: it ends
        }
    }

    /// The next `len` bytes in the device's format into `out` (16-bit aligned); returns
    /// how many there were.
    int Produce(uint8_t* out, int len) {
        if (!converter) {
            const size_t frameBytes = static_cast<size_t>(deviceChannels) * sizeof(int16_t);
            int16_t* samples = reinterpret_cast<int16_t*>(out);
            return static_cast<int>(Direct(samples, static_cast<size_t>(len) / frameBytes) * frameBytes);
        }
        FillConverter(len);
        return SDL_AudioStreamGet(converter, out, len);
    }
};

StreamingMixer::StreamingMixer(int frequency, uint16_t format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {
    // Room for a few of the device's buffers, so that the mixer's thread does not allocate.
    converted_.resize(size_t(16) * 1024);
}

StreamingMixer::~StreamingMixer() = default;

std::unique_ptr<StreamingMixer::Stream> StreamingMixer::Open(VoiceId voice, const std::shared_ptr<AudioClip>& clip,
                                                             bool loop, bool oneShot, float volume, float scale) const {
    if (!clip || clip->empty()) {
        if (clip) Log::Warning("audio: clip " + clip->name + " holds no sound");
        return nullptr;
    }
    auto stream = std::make_unique<Stream>();
    stream->voice = voice;
    stream->oneShot = oneShot;
    stream->clip = clip;
    stream->compressed = clip->compressed.get();
    stream->loop = loop;
    stream->scale = std::clamp(scale, 0.0f, 1.0f);
    stream->volume = ToMixerVolume(volume * stream->scale);
    const int channels = stream->compressed ? 1 : clip->channels;
    if (channels > 8) {
        Log::Warning("audio: clip " + clip->name + " has more channels than the mixer takes");
        return nullptr;
    }
    stream->channels = channels;
    stream->deviceChannels = channels_;
    if (stream->compressed) stream->piece.resize(stream->compressed->samplesPerBlock());
    const bool direct = format_ == AUDIO_S16SYS && clip->sampleRate == frequency_ &&
                        (channels == channels_ || (channels == 1 && channels_ == 2));
    if (direct) return stream;
    stream->converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), clip->sampleRate, format_,
                                           static_cast<Uint8>(channels_), frequency_);
    if (!stream->converter) {
        Log::Warning("audio: cannot play " + clip->name + ": " + SDL_GetError());
        return nullptr;
    }
    return stream;
}

template <typename Drop>
StreamingMixer::Streams StreamingMixer::Take(Drop drop) {
    Streams taken;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = streams_.begin(); it != streams_.end();) {
        // A clip of a voice's own that ended stays, so that IsPlaying can tell it ended.
        const bool ended = !(*it)->playing && (*it)->oneShot;
        if (ended || drop(**it)) {
            taken.push_back(std::move(*it));
            it = streams_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void StreamingMixer::Add(std::unique_ptr<Stream> stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    stream->order = ++started_;
    streams_.push_back(std::move(stream));
}

void StreamingMixer::Play(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    auto stream = Open(voice, clip, loop, false, volume, 1.0f);
    if (!stream) return;  // a clip that cannot play leaves the voice's clip sounding
    Streams old = Take([voice](const Stream& s) { return s.voice == voice && !s.oneShot; });
    Add(std::move(stream));
}

void StreamingMixer::PlayOneShot(VoiceId voice, const std::shared_ptr<AudioClip>& clip, float volume, float scale) {
    auto stream = Open(voice, clip, false, true, volume, scale);
    if (!stream) return;
    // Ended one-shots go (as with every take); the oldest sounding one of this voice
    // gives way when all of its one-shots are busy.
    const uint64_t oldest = OldestIfAllBusy(voice);
    Streams old = Take([oldest](const Stream& s) { return s.oneShot && s.order == oldest; });
    Add(std::move(stream));
}

uint64_t StreamingMixer::OldestIfAllBusy(VoiceId voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int sounding = 0;
    uint64_t oldest = UINT64_MAX;
    for (const auto& s : streams_) {
        if (s->voice != voice || !s->oneShot || !s->playing) continue;
        ++sounding;
        oldest = std::min(oldest, s->order);
    }
    return sounding < kOneShots ? 0 : oldest;
}

void StreamingMixer::Stop(VoiceId voice) {
    Streams old = Take([voice](const Stream& s) { return s.voice == voice; });
}

void StreamingMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& s : streams_)
        if (s->voice == voice) s->volume = ToMixerVolume(volume * s->scale);
}

bool StreamingMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(streams_.begin(), streams_.end(),
                       [voice](const auto& s) { return s->voice == voice && !s->oneShot && s->playing; });
}

bool StreamingMixer::AnyPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(streams_.begin(), streams_.end(), [](const auto& s) { return s->playing; });
}

void StreamingMixer::Mix(void* self, uint8_t* stream, int len) { static_cast<StreamingMixer*>(self)->MixInto(stream, len); }

void StreamingMixer::MixInto(uint8_t* out, int len) {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t samples = static_cast<size_t>(len) / sizeof(int16_t);
    if (converted_.size() < samples) converted_.resize(samples);
    uint8_t* converted = reinterpret_cast<uint8_t*>(converted_.data());
    for (auto& s : streams_) {
        if (!s->playing) continue;
        const int got = s->Produce(converted, len);
        // Muted (volume 0) a stream still advances, as a muted channel does.
        if (got > 0 && s->volume > 0) SDL_MixAudioFormat(out, converted, format_, static_cast<Uint32>(got), s->volume);
        if (got < 0 || (got < len && s->inputEnded)) s->playing = false;
    }
}

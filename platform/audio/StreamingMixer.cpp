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
    SDL_AudioStream* converter = nullptr;
    bool loop = false;
    float scale = 1.0f;
    int volume = 0;
    size_t next = 0;          // the next block (compressed) or frame (decoded) to feed
    bool inputEnded = false;  // a clip played once has been fed whole
    bool playing = true;
    std::vector<int16_t> piece;

    ~Stream() {
        if (converter) SDL_FreeAudioStream(converter);
    }

    size_t Units() const { return compressed ? compressed->blockCount() : clip->frames(); }

    /// Feeds the converter the next piece of the clip; false when it refuses it.
    bool FeedPiece() {
        if (compressed) {
            const size_t count = compressed->DecodeBlock(next++, piece.data());
            return SDL_AudioStreamPut(converter, piece.data(), static_cast<int>(count * sizeof(int16_t))) == 0;
        }
        const size_t frames = std::min(kPieceFrames, clip->frames() - next);
        const size_t channels = static_cast<size_t>(clip->channels);
        const int16_t* from = clip->samples.data() + next * channels;
        next += frames;
        return SDL_AudioStreamPut(converter, from, static_cast<int>(frames * channels * sizeof(int16_t))) == 0;
    }

    /// Feeds the clip until `len` bytes in the device's format are ready or it ends.
    void Fill(int len) {
        while (!inputEnded && SDL_AudioStreamAvailable(converter) < len) {
            if (next >= Units()) {
                if (loop) {
                    next = 0;
                } else {
                    inputEnded = true;
                    SDL_AudioStreamFlush(converter);
                    break;
                }
            }
            if (!FeedPiece()) inputEnded = true;  // out of memory: the sound ends rather than stutters
        }
    }
};

StreamingMixer::StreamingMixer(int frequency, uint16_t format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {
    // Room for a few of the device's buffers, so that the mixer's thread does not allocate.
    converted_.resize(size_t(16) * 1024 * sizeof(int16_t));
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
    if (stream->compressed) stream->piece.resize(stream->compressed->samplesPerBlock());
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
    Streams old;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int sounding = 0;
        uint64_t oldest = UINT64_MAX;
        for (const auto& s : streams_) {
            if (s->voice != voice || !s->oneShot || !s->playing) continue;
            ++sounding;
            oldest = std::min(oldest, s->order);
        }
        if (sounding < kOneShots) oldest = 0;
        // Ended one-shots go too; the oldest sounding one gives way when all are busy.
        for (auto it = streams_.begin(); it != streams_.end();) {
            if ((*it)->oneShot && (!(*it)->playing || (*it)->order == oldest)) {
                old.push_back(std::move(*it));
                it = streams_.erase(it);
            } else {
                ++it;
            }
        }
    }
    Add(std::move(stream));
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
    if (converted_.size() < static_cast<size_t>(len)) converted_.resize(static_cast<size_t>(len));
    for (auto& s : streams_) {
        if (!s->playing) continue;
        s->Fill(len);
        const int got = SDL_AudioStreamGet(s->converter, converted_.data(), len);
        // Muted (volume 0) a stream still advances, as a muted channel does.
        if (got > 0 && s->volume > 0) SDL_MixAudioFormat(out, converted_.data(), format_, static_cast<Uint32>(got), s->volume);
        if (got < 0 || (got < len && s->inputEnded)) s->playing = false;
    }
}

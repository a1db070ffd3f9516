#include "platform/audio/StreamingMixer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/data/AdpcmSound.h"
#include "platform/data/AudioClip.h"

struct StreamingMixer::Stream {
    VoiceId voice = 0;
    std::shared_ptr<AudioClip> clip;  // held while it streams: the mixer reads it
    const AdpcmSound* sound = nullptr;
    SDL_AudioStream* converter = nullptr;
    bool loop = false;
    int volume = 0;
    size_t nextBlock = 0;
    bool inputEnded = false;  // a clip played once has been fed whole
    bool playing = true;
    std::vector<int16_t> block;
    std::vector<uint8_t> converted;

    ~Stream() {
        if (converter) SDL_FreeAudioStream(converter);
    }

    /// Feeds decoded blocks until `len` bytes in the device's format are ready or the clip ends.
    void Fill(int len) {
        while (!inputEnded && SDL_AudioStreamAvailable(converter) < len) {
            if (nextBlock >= sound->blockCount()) {
                if (loop) {
                    nextBlock = 0;
                } else {
                    inputEnded = true;
                    SDL_AudioStreamFlush(converter);
                    break;
                }
            }
            const size_t count = sound->DecodeBlock(nextBlock++, block.data());
            if (SDL_AudioStreamPut(converter, block.data(), static_cast<int>(count * sizeof(int16_t))) < 0) {
                inputEnded = true;  // out of memory: the stream ends rather than stutters
                break;
            }
        }
    }
};

StreamingMixer::StreamingMixer(int frequency, uint16_t format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {}

StreamingMixer::~StreamingMixer() = default;

bool StreamingMixer::Start(VoiceId voice, const std::shared_ptr<AudioClip>& clip, bool loop, int volume) {
    std::unique_ptr<Stream> old = Take(voice);
    if (!clip || !clip->compressed || clip->compressed->blockCount() == 0) return false;
    auto stream = std::make_unique<Stream>();
    stream->voice = voice;
    stream->clip = clip;
    stream->sound = clip->compressed.get();
    stream->loop = loop;
    stream->volume = volume;
    stream->block.resize(stream->sound->samplesPerBlock());
    stream->converter = SDL_NewAudioStream(AUDIO_S16SYS, 1, stream->sound->sampleRate(), format_,
                                           static_cast<Uint8>(channels_), frequency_);
    if (!stream->converter) {
        Log::Warning("audio: cannot stream " + clip->name + ": " + SDL_GetError());
        return false;
    }
    // Room for a few of the device's buffers, so the mixer's thread does not allocate.
    stream->converted.resize(size_t(16) * 1024 * sizeof(int16_t));
    std::lock_guard<std::mutex> lock(mutex_);
    streams_.push_back(std::move(stream));
    return true;
}

std::unique_ptr<StreamingMixer::Stream> StreamingMixer::Take(VoiceId voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(streams_.begin(), streams_.end(), [voice](const auto& s) { return s->voice == voice; });
    if (it == streams_.end()) return nullptr;
    std::unique_ptr<Stream> taken = std::move(*it);
    streams_.erase(it);
    return taken;
}

void StreamingMixer::Stop(VoiceId voice) { Take(voice); }

void StreamingMixer::SetVolume(VoiceId voice, int volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& s : streams_)
        if (s->voice == voice) s->volume = volume;
}

bool StreamingMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(streams_.begin(), streams_.end(), [voice](const auto& s) { return s->voice == voice && s->playing; });
}

bool StreamingMixer::AnyPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(streams_.begin(), streams_.end(), [](const auto& s) { return s->playing; });
}

void StreamingMixer::Mix(void* self, uint8_t* stream, int len) { static_cast<StreamingMixer*>(self)->MixInto(stream, len); }

void StreamingMixer::MixInto(uint8_t* out, int len) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& s : streams_) {
        if (!s->playing) continue;
        if (s->converted.size() < static_cast<size_t>(len)) s->converted.resize(static_cast<size_t>(len));
        s->Fill(len);
        const int got = SDL_AudioStreamGet(s->converter, s->converted.data(), len);
        // Muted (volume 0) it still advances, as a muted channel does.
        if (got > 0 && s->volume > 0)
            SDL_MixAudioFormat(out, s->converted.data(), format_, static_cast<Uint32>(got), s->volume);
        if (got < 0 || (got < len && s->inputEnded)) s->playing = false;
    }
}

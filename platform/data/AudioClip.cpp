/*
 * Loads a WAV file into one of two forms. The file's bytes are read once and offered to
 * AdpcmSound::FromWav, whose result is kept compressed; whatever it declines goes through SDL's
 * WAV reader and converter into 16-bit samples. A loaded clip fills either `compressed` or
 * `samples`, so frames() and DecodedSamples() test `compressed` first.
 */
#include "platform/data/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/data/AdpcmSound.h"

namespace {

/// The whole file, through SDL so that it is found wherever SDL finds files (an
/// Android package's assets, the web build's file system).
bool ReadWholeFile(const std::string& file, std::vector<uint8_t>& bytes) {
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) return false;
    const Sint64 size = SDL_RWsize(in);
    // SDL reports an unknown size as a negative number. An empty file counts as read here, and is
    // left for the parsers to refuse.
    bool ok = size >= 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = bytes.empty() || SDL_RWread(in, bytes.data(), bytes.size(), 1) == 1;
    }
    SDL_RWclose(in);
    return ok;
}

}  // namespace

size_t AudioClip::frames() const {
    if (compressed) return compressed->frames();
    // 88200 stereo samples make 44100 frames; zero channels gives 0 instead of a division by zero.
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
}

std::vector<int16_t> AudioClip::DecodedSamples() const { return compressed ? compressed->DecodeAll() : samples; }

std::shared_ptr<AudioClip> AudioClip::Placeholder() {
    static const std::shared_ptr<AudioClip> silence = [] {
        auto clip = std::make_shared<AudioClip>();
        clip->name = "missing";
        // At the default 44100 Hz, mono, this is 4410 zeros. Callers share the one clip, so a
        // change made through one pointer shows everywhere.
        clip->samples.assign(static_cast<size_t>(clip->sampleRate / 10), 0);
        return clip;
    }();
    return silence;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) {
        Log::Warning("cannot read sound " + file + ": " + SDL_GetError());
        return nullptr;
    }
    const std::string name = std::filesystem::path(file).stem().string();
    if (auto adpcm = AdpcmSound::FromWav(bytes)) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = adpcm->sampleRate();
        clip->channels = 1;
        clip->compressed = std::move(adpcm);
        return clip;
    }
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 has SDL close `in` even when loading fails, so no path here closes it.
    if (!in || !SDL_LoadWAV_RW(in, 1, &wav, &buffer, &length)) {
        Log::Warning("cannot read sound " + file + ": " + SDL_GetError());
        return nullptr;
    }
    bytes = {};
    // Bring whatever the file holds to 16-bit signed samples at its own rate.
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format can change.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq) < 0) {
        SDL_FreeWAV(buffer);
        Log::Warning("cannot convert sound " + file + ": " + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, `len_mult`
    // times the input.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Warning("cannot convert sound " + file + ": " + SDL_GetError());
        return nullptr;
    }
    // `len_cvt` is set by SDL_ConvertAudio, so without a conversion the original length counts.
    const int converted = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = wav.freq;
    clip->channels = wav.channels;
    clip->samples.resize(static_cast<size_t>(converted) / sizeof(int16_t));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(int16_t));
    return clip;
}

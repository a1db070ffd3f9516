#include "platform/data/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "platform/base/Log.h"

std::shared_ptr<AudioClip> AudioClip::Placeholder() {
    static const std::shared_ptr<AudioClip> silence = [] {
        auto clip = std::make_shared<AudioClip>();
        clip->name = "missing";
        clip->samples.assign(static_cast<size_t>(clip->sampleRate / 10), 0);
        return clip;
    }();
    return silence;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& file) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &length)) {
        Log::Warning("cannot read sound " + file + ": " + SDL_GetError());
        return nullptr;
    }
    // Bring whatever the file holds to 16-bit signed samples at its own rate.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq) < 0) {
        SDL_FreeWAV(buffer);
        Log::Warning("cannot convert sound " + file + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Warning("cannot convert sound " + file + ": " + SDL_GetError());
        return nullptr;
    }
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(file).stem().string();
    clip->sampleRate = wav.freq;
    clip->channels = wav.channels;
    clip->samples.resize(static_cast<size_t>(bytes) / sizeof(int16_t));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(int16_t));
    return clip;
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// A sound decoded into memory: 16-bit signed samples, interleaved by channel.
class AudioClip {
public:
    static constexpr std::string_view kFileExtension = ".wav";
    /// Reads a WAV file; empty (with a log line) when it cannot be read.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& file);
    /// What a missing sound reference gets: one shared tenth of a second of silence.
    static std::shared_ptr<AudioClip> Placeholder();

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;

    double lengthSeconds() const {
        return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
    }
};

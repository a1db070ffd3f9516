#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AdpcmSound;

/// A sound in memory: either decoded, 16-bit signed samples interleaved by channel,
/// or, for a file in IMA ADPCM (the music), kept compressed as the file holds it and
/// decoded as it plays.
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
    /// The decoded samples; empty for a compressed clip.
    std::vector<int16_t> samples;
    /// The compressed sound (mono) in place of `samples`, or null.
    std::shared_ptr<const AdpcmSound> compressed;

    /// Samples per channel.
    size_t frames() const;
    double lengthSeconds() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
    /// Whether there is any sound to play.
    bool empty() const { return frames() == 0 || channels <= 0 || sampleRate <= 0; }
    /// The samples, decoded when the clip is compressed.
    std::vector<int16_t> DecodedSamples() const;
};

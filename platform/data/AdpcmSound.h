#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// A mono IMA ADPCM sound kept as its file holds it, four bits a sample, and decoded
/// one block at a time as it plays. The music tracks are stored this way: a track
/// decoded whole would take four times the memory (eight in the mixer's stereo).
class AdpcmSound {
public:
    /// The sound in the bytes of a WAV file, when it is mono IMA ADPCM whose blocks
    /// agree with its header; empty for any other file (which SDL's reader then decodes).
    static std::shared_ptr<const AdpcmSound> FromWav(const std::vector<uint8_t>& file);

    int sampleRate() const { return sampleRate_; }
    /// Samples of the sound (the padding of a last block left out).
    size_t frames() const { return frames_; }
    size_t samplesPerBlock() const { return static_cast<size_t>(samplesPerBlock_); }
    size_t blockCount() const { return blockCount_; }
    /// Bytes held (the blocks as the file has them).
    size_t bytes() const { return blocks_.size(); }

    /// Decodes block `block` into `out`, which has room for samplesPerBlock(); returns
    /// how many of those samples belong to the sound (0 past the last block).
    size_t DecodeBlock(size_t block, int16_t* out) const;
    /// The whole sound as 16-bit samples.
    std::vector<int16_t> DecodeAll() const;

private:
    int sampleRate_ = 0;
    int blockAlign_ = 0;
    int samplesPerBlock_ = 0;
    size_t blockCount_ = 0;
    size_t frames_ = 0;
    std::vector<uint8_t> blocks_;
};

/*
 * Reads a mono 4-bit IMA ADPCM sound out of a WAV file and keeps it compressed, decoding it on
 * request. FromWav walks the chunks, checks the format and copies the needed blocks, so the file's
 * bytes can go afterwards; it returns null for whatever it can't accept. Each block opens with its
 * own starting sample and step index, so DecodeBlock can take blocks in any order, and DecodeAll
 * simply runs it over them all.
 */
#include "platform/data/AdpcmSound.h"

#include "platform/data/ImaAdpcmStep.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

constexpr uint16_t kImaAdpcmFormat = 0x11;

uint32_t Read16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }
uint32_t Read32(const uint8_t* p) { return Read16(p) | (Read16(p + 2) << 16); }

bool IsTag(const uint8_t* p, std::string_view tag) { return std::memcmp(p, tag.data(), 4) == 0; }

}  // namespace

std::shared_ptr<const AdpcmSound> AdpcmSound::FromWav(const std::vector<uint8_t>& file) {
    if (file.size() < 12 || !IsTag(file.data(), "RIFF") || !IsTag(file.data() + 8, "WAVE")) return nullptr;
    const uint8_t* fmt = nullptr;
    uint32_t fmtBytes = 0;
    std::optional<uint32_t> factFrames;
    const uint8_t* data = nullptr;
    uint32_t dataBytes = 0;
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint8_t* chunk = file.data() + at;
        const uint32_t size = Read32(chunk + 4);
        // The loop condition guarantees the 8 header bytes, so the subtraction can't wrap around.
        if (size > file.size() - at - 8) return nullptr;  // a chunk running past the end
        if (IsTag(chunk, "fmt ")) {
            fmt = chunk + 8;
            fmtBytes = size;
        } else if (IsTag(chunk, "fact") && size >= 4) {
            factFrames = Read32(chunk + 8);
        } else if (IsTag(chunk, "data")) {
            data = chunk + 8;
            dataBytes = size;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 advances 8 +
        // 5 + 1 = 14 bytes.
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    // The last format field read below ends at byte 20.
    if (!fmt || fmtBytes < 20 || !data || dataBytes == 0) return nullptr;
    if (Read16(fmt) != kImaAdpcmFormat || Read16(fmt + 2) != 1 || Read16(fmt + 14) != 4) return nullptr;
    auto sound = std::make_shared<AdpcmSound>();
    sound->sampleRate_ = static_cast<int>(Read32(fmt + 4));
    sound->blockAlign_ = static_cast<int>(Read16(fmt + 12));
    sound->samplesPerBlock_ = static_cast<int>(Read16(fmt + 18));
    // A mono block: the header's sample and step, then two samples a byte.
    if (sound->sampleRate_ <= 0 || sound->sampleRate_ > 384000 || sound->blockAlign_ <= 4 ||
        sound->samplesPerBlock_ != 1 + 2 * (sound->blockAlign_ - 4))
        return nullptr;
    if (dataBytes % static_cast<uint32_t>(sound->blockAlign_) != 0) return nullptr;
    const size_t whole = dataBytes / static_cast<uint32_t>(sound->blockAlign_) * sound->samplesPerBlock();
    // The fact chunk can shorten the sound, dropping the filler of the last block, but never
    // lengthen it beyond the data. With 505 samples a block, 600 frames need (600 + 504) / 505 = 2
    // blocks.
    sound->frames_ = factFrames && *factFrames > 0 ? std::min<size_t>(*factFrames, whole) : whole;
    // Only the blocks that hold the sound are kept.
    sound->blockCount_ = (sound->frames_ + sound->samplesPerBlock() - 1) / sound->samplesPerBlock();
    sound->blocks_.assign(data, data + sound->blockCount_ * static_cast<size_t>(sound->blockAlign_));
    return sound;
}

// `out` needs room for a full block even for the last one: the whole block is decoded, and only
// the returned count leaves out the filler.
size_t AdpcmSound::DecodeBlock(size_t block, int16_t* out) const {
    if (block >= blockCount_) return 0;
    const uint8_t* p = blocks_.data() + block * static_cast<size_t>(blockAlign_);
    int predictor = static_cast<int16_t>(Read16(p));
    int index = std::clamp(static_cast<int>(static_cast<int8_t>(p[2])), 0, 88);
    out[0] = static_cast<int16_t>(predictor);
    size_t n = 1;
    for (int k = 4; k < blockAlign_; ++k) {
        // The low half of each byte is the earlier sample.
        out[n++] = static_cast<int16_t>(ima_adpcm::Apply(predictor, index, p[k] & 0x0fu));
        out[n++] = static_cast<int16_t>(ima_adpcm::Apply(predictor, index, p[k] >> 4));
    }
    // With 600 frames in blocks of 505, block 1 returns 95.
    return std::min(n, frames_ - block * samplesPerBlock());
}

std::vector<int16_t> AdpcmSound::DecodeAll() const {
    // Sized in whole blocks because DecodeBlock writes whole ones; the filler is cut off
    // afterwards.
    std::vector<int16_t> samples(blockCount_ * samplesPerBlock());
    for (size_t b = 0; b < blockCount_; ++b) DecodeBlock(b, samples.data() + b * samplesPerBlock());
    samples.resize(frames_);
    return samples;
}

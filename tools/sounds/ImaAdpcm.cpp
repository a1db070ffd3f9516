/*
 * Turns float samples into the bytes of a complete WAV file. A block length is chosen first, then
 * each block gets a four-byte header and one nibble for each further sample, and the RIFF chunks
 * are written around the finished data because their sizes depend on it. The encoder runs the
 * decoder's own step after each nibble, so both hold the same prediction throughout.
 */
#include "ImaAdpcm.h"

#include "platform/data/ImaAdpcmStep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// The decoder's step: what a nibble adds to the prediction and how the step moves.
struct Channel {
    // This is the last decoded value, not the last input sample.
    int predictor = 0;
    int index = 0;

    int Apply(int code) { return ima_adpcm::Apply(predictor, index, static_cast<unsigned>(code)); }

    /// The nibble whose decoding lands nearest `sample`.
    int Encode(int sample) {
        // The sign goes into bit 3, then the step, its half and its quarter are tried in turn.
        // With step 16 and a difference of -21: 8 for the sign, 4 for 16 (5 left), nothing for 8,
        // 1 for 4, so the code is 13.
        int diff = sample - predictor;
        int code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        int step = ima_adpcm::kStepTable[index];
        if (diff >= step) { code |= 4; diff -= step; }
        step >>= 1;
        if (diff >= step) { code |= 2; diff -= step; }
        step >>= 1;
        if (diff >= step) code |= 1;
        // Moves the state just as the decoder will, so rounding errors are corrected by the next
        // nibble and do not add up.
        Apply(code);
        return code;
    }
};

// Clamping comes before the cast, so loud samples stop at 32767 or -32767 and do not wrap.
int16_t ToPcm(float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); }

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
// A chunk's four-letter name (the literal's closing zero stays out).
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// 8 * 255 + 1 samples: 2040 nibbles fill 1020 bytes, and the 4-byte header makes 1024.
constexpr int kLongestBlock = 2041;

}  // namespace

// Tries the longest block first: 44100 samples give 1225, or 36 full blocks. An empty sound gives
// 2041, which then makes no blocks.
int ImaAdpcmSamplesPerBlock(size_t total) {
    for (int perBlock = kLongestBlock; perBlock >= 9; perBlock -= 8)
        if (total % static_cast<size_t>(perBlock) == 0) return perBlock;
    return 0;
}

namespace {
}  // namespace

std::vector<uint8_t> ImaAdpcmWav(const synth::Buffer& samples, int rate) {
    const int fitting = ImaAdpcmSamplesPerBlock(samples.size());
    const int perBlock = fitting ? fitting : kLongestBlock;
    const int blockAlign = (perBlock - 1) / 2 + 4;
    const size_t blocks = (samples.size() + perBlock - 1) / perBlock;
    std::vector<uint8_t> data;
    data.reserve(blocks * static_cast<size_t>(blockAlign));
    Channel channel;
    for (size_t b = 0; b < blocks; ++b) {
        const size_t first = b * static_cast<size_t>(perBlock);
        // Positions past the end read as silence, which pads the last block.
        const auto at = [&](size_t k) { return first + k < samples.size() ? ToPcm(samples[first + k]) : int16_t(0); };
        // Each block starts from its first sample exactly and from the step the
        // previous block ended on (the header carries both).
        channel.predictor = at(0);
        Put16(data, static_cast<uint16_t>(channel.predictor));
        data.push_back(static_cast<uint8_t>(channel.index));
        data.push_back(0);
        // `perBlock` is odd, so the samples after the first always pair up. The earlier one goes
        // into the low nibble, and must be encoded first because Encode moves the state.
        for (int k = 1; k < perBlock; k += 2) {
            const int low = channel.Encode(at(static_cast<size_t>(k)));
            const int high = channel.Encode(at(static_cast<size_t>(k + 1)));
            data.push_back(static_cast<uint8_t>(low | (high << 4)));
        }
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // Counts what follows this field: "WAVE", then the fmt, fact and data chunks with their 8-byte
    // heads.
    Put32(out, static_cast<uint32_t>(4 + (8 + 20) + (8 + 4) + (8 + data.size())));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 20);
    Put16(out, 0x11);  // IMA ADPCM
    Put16(out, 1);     // mono
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(static_cast<int64_t>(rate) * blockAlign / perBlock));
    Put16(out, static_cast<uint32_t>(blockAlign));
    Put16(out, 4);
    Put16(out, 2);
    Put16(out, static_cast<uint32_t>(perBlock));
    PutTag(out, "fact");
    Put32(out, 4);
    Put32(out, static_cast<uint32_t>(samples.size()));
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

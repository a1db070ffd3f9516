#include "ImaAdpcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexTable[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

/// The decoder's step: what a nibble adds to the prediction and how the step moves.
struct Channel {
    int predictor = 0;
    int index = 0;

    int Apply(int code) {
        const int step = kStepTable[index];
        int delta = step >> 3;
        if (code & 4) delta += step;
        if (code & 2) delta += step >> 1;
        if (code & 1) delta += step >> 2;
        predictor = std::clamp(code & 8 ? predictor - delta : predictor + delta, -32768, 32767);
        index = std::clamp(index + kIndexTable[code & 7], 0, 88);
        return predictor;
    }

    /// The nibble whose decoding lands nearest `sample`.
    int Encode(int sample) {
        int diff = sample - predictor;
        int code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        int step = kStepTable[index];
        if (diff >= step) { code |= 4; diff -= step; }
        step >>= 1;
        if (diff >= step) { code |= 2; diff -= step; }
        step >>= 1;
        if (diff >= step) code |= 1;
        Apply(code);
        return code;
    }
};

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

constexpr int kLongestBlock = 2041;

}  // namespace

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
        const auto at = [&](size_t k) { return first + k < samples.size() ? ToPcm(samples[first + k]) : int16_t(0); };
        // Each block starts from its first sample exactly and from the step the
        // previous block ended on (the header carries both).
        channel.predictor = at(0);
        Put16(data, static_cast<uint16_t>(channel.predictor));
        data.push_back(static_cast<uint8_t>(channel.index));
        data.push_back(0);
        for (int k = 1; k < perBlock; k += 2) {
            const int low = channel.Encode(at(static_cast<size_t>(k)));
            const int high = channel.Encode(at(static_cast<size_t>(k + 1)));
            data.push_back(static_cast<uint8_t>(low | (high << 4)));
        }
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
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

#pragma once

// Small IMA ADPCM WAV files made in memory, for the tests of compressed sounds.

#include <cstdint>
#include <optional>
#include <vector>

namespace adpcm_test {

struct WavShape {
    int blocks = 3;
    int blockAlign = 36;  // 65 samples a block
    int rate = 44100;
    std::optional<uint32_t> factFrames = std::nullopt;
    uint16_t channels = 1;
    uint16_t format = 0x11;
    std::optional<int> samplesPerBlock = std::nullopt;  // as the header states it; by default what the block holds
    int extraDataBytes = 0;              // bytes after the last whole block
};

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t((v >> 8) & 0xff));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

/// Blocks of varied nibbles (every code, steps running up to the table's top and
/// down again), each starting from its own predictor and step.
inline std::vector<uint8_t> Wav(const WavShape& shape) {
    std::vector<uint8_t> data;
    uint32_t seed = 12345;
    for (int b = 0; b < shape.blocks; ++b) {
        Put16(data, uint16_t(int16_t(-3000 + 2500 * b)));
        data.push_back(uint8_t(b * 40 % 89));
        data.push_back(0);
        for (int k = 4; k < shape.blockAlign; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Runs of large codes drive the step to its top and the sample to its limits.
            data.push_back(k % 16 < 6 ? uint8_t(0x77) : uint8_t(seed >> 24));
        }
    }
    data.insert(data.end(), size_t(shape.extraDataBytes), uint8_t(0x11));
    const int perBlock = shape.samplesPerBlock.value_or(1 + 2 * (shape.blockAlign - 4));
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, uint32_t(4 + 28 + (shape.factFrames ? 12 : 0) + 8 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 20);
    Put16(out, shape.format);
    Put16(out, shape.channels);
    Put32(out, uint32_t(shape.rate));
    Put32(out, uint32_t(shape.rate / 2));
    Put16(out, uint32_t(shape.blockAlign));
    Put16(out, 4);
    Put16(out, 2);
    Put16(out, uint32_t(perBlock));
    if (shape.factFrames) {
        PutTag(out, "fact");
        Put32(out, 4);
        Put32(out, *shape.factFrames);
    }
    PutTag(out, "data");
    Put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace adpcm_test

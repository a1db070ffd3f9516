#pragma once

#include <algorithm>

/// One step of the IMA ADPCM code, shared by the sound generator's encoder and the
/// game's decoder so that a track plays back exactly what was encoded (the same
/// arithmetic as SDL's WAV reader).
namespace ima_adpcm {

inline constexpr int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

/// Applies one 4-bit code: moves the prediction and the step index, returns the new prediction.
inline int Apply(int& predictor, int& index, unsigned code) {
    constexpr int kIndexTable[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    const int step = kStepTable[index];
    int delta = step >> 3;
    if (code & 4) delta += step;
    if (code & 2) delta += step >> 1;
    if (code & 1) delta += step >> 2;
    predictor = std::clamp(code & 8 ? predictor - delta : predictor + delta, -32768, 32767);
    index = std::clamp(index + kIndexTable[code & 7], 0, 88);
    return predictor;
}

}  // namespace ima_adpcm

#pragma once

#include <cstdint>
#include <vector>

#include "Synth.h"

/// A mono WAV file in IMA ADPCM (four bits a sample, a quarter of 16-bit PCM),
/// which SDL's WAV reader decodes. The blocks are sized to divide the sound
/// exactly when they can, so no padding plays; a "fact" chunk gives the exact
/// sample count in any case (SDL's reader does not cut the padding by it).
std::vector<uint8_t> ImaAdpcmWav(const synth::Buffer& samples, int rate);

/// Samples per block that divide `total` exactly (one in the block's header, two a
/// byte after it, the block a whole number of 4-byte words: 8 k + 1), the longest up
/// to about a kilobyte a block; 0 when none does (the last block is then padded,
/// which a loop must not be).
int ImaAdpcmSamplesPerBlock(size_t total);


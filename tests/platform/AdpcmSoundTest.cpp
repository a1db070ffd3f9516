/*
 * Checks AdpcmSound against SDL's own WAV reader, on files built in memory by Wav. DecodedBySdl
 * gives the reference samples, and the sound must match them both decoded whole and one block at a
 * time. The other tests cover how the file's sample count trims the padding at the end, and which
 * inputs FromWav must turn down.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "audio/AdpcmTestWav.h"
#include "platform/data/AdpcmSound.h"

namespace {

using adpcm_test::Wav;
using adpcm_test::WavShape;

/// What SDL's WAV reader makes of the same bytes, as 16-bit samples.
std::vector<int16_t> DecodedBySdl(const std::vector<uint8_t>& bytes) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands the stream to SDL to close, also when loading fails. A failure gives an empty
    // vector, which the caller's size check catches before samples are compared.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &format, &buffer, &length)) return {};
    std::vector<int16_t> samples(length / 2);
    std::memcpy(samples.data(), buffer, samples.size() * 2);
    SDL_FreeWAV(buffer);
    return samples;
}

TEST(AdpcmSound, DecodesBlockByBlockExactlyAsSdlsReaderDecodesTheFile) {
    // A mono block of 260 bytes is a 4-byte header, which carries the first sample, and 256 bytes
    // of two samples each: 1 + 512 = 513.
    const auto bytes = Wav({.blocks = 5, .blockAlign = 260});
    const auto sound = AdpcmSound::FromWav(bytes);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate(), 44100);
    EXPECT_EQ(sound->samplesPerBlock(), 513u);
    EXPECT_EQ(sound->frames(), 5u * 513u);
    const auto sdl = DecodedBySdl(bytes);
    ASSERT_EQ(sdl.size(), sound->frames());
    EXPECT_EQ(sound->DecodeAll(), sdl);
    // One block alone gives the same samples as the whole.
    std::vector<int16_t> block(sound->samplesPerBlock());
    EXPECT_EQ(sound->DecodeBlock(3, block.data()), 513u);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), sdl.begin() + 3 * 513));
    EXPECT_EQ(sound->DecodeBlock(5, block.data()), 0u);
}

TEST(AdpcmSound, TheSampleCountOfTheFileCutsThePaddingOfItsLastBlock) {
    // Blocks hold 65 samples here, so 140 fills two and puts 10 in the third.
    const auto sound = AdpcmSound::FromWav(Wav({.blocks = 4, .factFrames = 65 * 2 + 10}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->frames(), 140u);
    EXPECT_EQ(sound->blockCount(), 3u);  // the fourth block holds nothing of the sound
    std::vector<int16_t> block(sound->samplesPerBlock());
    EXPECT_EQ(sound->DecodeBlock(2, block.data()), 10u);
    EXPECT_EQ(sound->DecodeAll().size(), 140u);
    // A count beyond what the blocks hold is not believed.
    EXPECT_EQ(AdpcmSound::FromWav(Wav({.blocks = 2, .factFrames = 1000}))->frames(), 130u);
}

TEST(AdpcmSound, AnythingButWellFormedMonoImaAdpcmIsLeftToSdlsReader) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto truncated = Wav({});
    truncated.resize(truncated.size() - 10);  // the data chunk runs past the end
    const Case cases[] = {
        {"stereo", Wav({.channels = 2})},
        {"plain PCM", Wav({.format = 1})},
        {"a block size its header contradicts", Wav({.samplesPerBlock = 64})},
        {"a partial last block", Wav({.extraDataBytes = 7})},
        {"no blocks", Wav({.blocks = 0})},
        {"cut short", truncated},
        {"not a WAV file", std::vector<uint8_t>(64, 'x')},
        {"empty", {}},
    };
    for (const Case& c : cases) EXPECT_FALSE(AdpcmSound::FromWav(c.bytes)) << c.what;
}

}  // namespace

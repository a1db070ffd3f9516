#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

#include <SDL.h>

#include <cstring>

#include "platform/data/AdpcmSound.h"
#include "platform/data/AudioClip.h"

namespace {

struct ClipCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loop;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

// Every clip the game loads from Audio/SFX/: effects stay short, the cheer a little longer.
const ClipCase kClips[] = {
    {"Accept", 0.05, 2.0, false},       {"BuyButton", 0.1, 2.0, false},   {"Coin", 0.1, 2.0, false},
    {"Decline", 0.05, 2.0, false},      {"Win", 0.5, 2.0, false},         {"Lose", 0.5, 2.0, false},
    {"Random", 0.02, 0.3, false},       {"GetSkin", 0.5, 2.0, false},     {"Finish_Cheer", 1.0, 3.0, false},
    {"Finish_Hole_01", 0.1, 2.0, false}, {"Hit", 0.05, 2.0, false},       {"Explode_01", 0.5, 2.0, false},
    {"Unlocking", 0.1, 2.0, false},     {"Boost", 0.3, 2.0, false},       {"Portal_Enter", 0.3, 2.0, false},
    {"Portal_Exit", 0.3, 2.0, false},   {"Car", 0.5, 4.0, true},          {"Tire", 0.5, 4.0, true},
};

double Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count)) / 32768.0;
}

class SoundClipsTest : public ::testing::TestWithParam<ClipCase> {};
class LoopClipsTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SoundClipsTest, DecodesWithinItsLengthAudibleAndWithHeadroom) {
    const ClipCase& c = GetParam();
    auto clip = AudioClip::LoadFromFile(std::string(GAME_ASSET_DIR) + "/Audio/SFX/" + c.name + ".wav");
    ASSERT_TRUE(clip) << c.name;
    EXPECT_EQ(clip->name, c.name);
    EXPECT_GE(clip->lengthSeconds(), c.minSeconds);
    EXPECT_LE(clip->lengthSeconds(), c.maxSeconds);
    const auto& s = clip->samples;
    ASSERT_FALSE(s.empty());
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    // Several effects at once must not clip, so each one peaks well below full scale.
    EXPECT_LT(peak, int(0.4 * 32768)) << c.name;
    EXPECT_GT(Rms(s, 0, s.size()), 0.02) << c.name << " is nearly silent";
}

TEST_P(LoopClipsTest, EndJoinsTheStartWithoutAJump) {
    const ClipCase& c = GetParam();
    auto clip = AudioClip::LoadFromFile(std::string(GAME_ASSET_DIR) + "/Audio/SFX/" + c.name + ".wav");
    ASSERT_TRUE(clip);
    const auto& s = clip->samples;
    ASSERT_EQ(clip->channels, 1);
    // The step from the last sample back to the first is no bigger than the steps inside the clip ...
    // and the wave keeps its course across the join: its bend there is an ordinary one.
    int largestStep = 0;
    int largestBend = 0;
    for (size_t i = 2; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        largestBend = std::max(largestBend, std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
    }
    const size_t n = s.size();
    EXPECT_LE(std::abs(s[0] - s[n - 1]), largestStep);
    EXPECT_LE(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), largestBend);
    EXPECT_LE(std::abs(s[1] - 2 * s[0] + s[n - 1]), largestBend);
    // ... and nothing fades at the ends (a dip would pulse at every repeat).
    const size_t window = size_t(clip->sampleRate) / 20;
    const double head = Rms(s, 0, window);
    const double tail = Rms(s, s.size() - window, window);
    EXPECT_GT(head, 0.6 * tail);
    EXPECT_GT(tail, 0.6 * head);
}

std::vector<ClipCase> Loops() {
    std::vector<ClipCase> loops;
    for (const ClipCase& c : kClips) {
        if (c.loop) loops.push_back(c);
    }
    return loops;
}

std::string NameOf(const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; }

// The music stays compressed in memory and decodes to what SDL's reader makes of the file.
TEST(MusicTracks, StayCompressedAndDecodeAsTheFileReaderDoes) {
    for (const char* track : {"Menu", "Desert", "Beach", "Jungle", "Snow", "Mountain"}) {
        SCOPED_TRACE(track);
        const std::string file = std::string(GAME_ASSET_DIR) + "/Audio/Music/" + track + ".wav";
        auto clip = AudioClip::LoadFromFile(file);
        ASSERT_TRUE(clip);
        ASSERT_TRUE(clip->compressed);
        EXPECT_TRUE(clip->samples.empty());
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_TRUE(SDL_LoadWAV(file.c_str(), &format, &buffer, &length));
        std::vector<int16_t> whole(length / 2);
        std::memcpy(whole.data(), buffer, whole.size() * 2);
        SDL_FreeWAV(buffer);
        EXPECT_EQ(clip->sampleRate, format.freq);
        EXPECT_EQ(clip->frames(), whole.size());
        EXPECT_TRUE(clip->DecodedSamples() == whole) << "the track decodes differently";
        // Four bits a sample, and a little for each block's header.
        EXPECT_LT(clip->compressed->bytes(), whole.size() * sizeof(int16_t) / 3);
    }
}

INSTANTIATE_TEST_SUITE_P(AllClips, SoundClipsTest, ::testing::ValuesIn(kClips), NameOf);
INSTANTIATE_TEST_SUITE_P(Loops, LoopClipsTest, ::testing::ValuesIn(Loops()), NameOf);

}  // namespace

// The web build's own shortest-text and reading of floating-point numbers must give what
// the standard library gives, character for character and bit for bit: here both run
// side by side on the native library (the web's library has no floating-point forms to
// compare with; there only the round trip runs).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/base/FloatChars.h"

namespace {

// The string is cut at the returned end pointer, so the text needs no terminator in the buffer.
template <class T>
std::string Ours(T value) {
    char buffer[400];
    const auto result = FloatChars::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

// Copies the bits instead of converting the number, which reaches subnormals, infinities and NaNs
// alike. A float takes the low 32 bits of the draw.
template <class T>
T FromBits(uint64_t bits) {
    T value;
    if constexpr (sizeof(T) == 4) {
        const auto b = static_cast<uint32_t>(bits);
        std::memcpy(&value, &b, sizeof value);
    } else {
        std::memcpy(&value, &bits, sizeof value);
    }
    return value;
}

#if !defined(__EMSCRIPTEN__)
template <class T>
std::string Standard(T value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The assertion returns from this helper only, so a loop that calls it goes on to its next value.
// The hexfloat form in the message shows the exact number, which rounded decimals would hide.
template <class T>
void ExpectSameText(T value) {
    ASSERT_EQ(Ours(value), Standard(value)) << std::hexfloat << value;
}

#endif

}  // namespace

#if !defined(__EMSCRIPTEN__)
TEST(FloatChars, TextOfEdgeValuesIsTheStandardOne) {
    // Among these are the smallest subnormal (5e-324), the smallest normal number and the largest
    // finite one. 9007199254740993 is 2^53 + 1, which a double cannot hold, so its text must be
    // that of the neighbour it rounds to; 16777217 (2^24 + 1) does the same for float.
    const double doubles[] = {0.0, -0.0, 0.1, 1.0 / 3.0, 100.0, 1e15, 1e16, 1e21, 1e22, 1e23, 123456789.125,
                              5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -1e-7, 0.001, 1e-5,
                              9007199254740993.0, 123456789012345680000.0, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 0.3, 2.0, 1024.0, 0x1p-1022, 0x1p1000};
    for (double d : doubles) ExpectSameText(d);
    const float floats[] = {0.0f, -0.0f, 14.6f, 30.0f, 29.25f, 1e-45f, 3.4028235e38f, 1e10f, 0.1f, 16777217.0f, 0x1p-126f};
    for (float f : floats) ExpectSameText(f);
}

TEST(FloatChars, TextOfRandomBitPatternsIsTheStandardOne) {
    // The fixed seed makes a failure come back at the same value in every run.
    std::mt19937_64 random(26);
    for (int i = 0; i < 20000; ++i) {
        const double d = FromBits<double>(random());
        if (!std::isnan(d)) ExpectSameText(d);
        const float f = FromBits<float>(random());
        if (!std::isnan(f)) ExpectSameText(f);
        // Powers of two, where the gap below is half the gap above, and whole numbers.
        ExpectSameText(std::ldexp(1.0, static_cast<int>(random() % 2000) - 1000));
        // Exponents run from -125 to 124, inside the normal range of a float.
        ExpectSameText(std::ldexp(1.0f, static_cast<int>(random() % 250) - 125));
        // The shift of 0 to 63 bits spreads the whole numbers over all magnitudes; those above
        // 2^53 are rounded by the conversion.
        ExpectSameText(static_cast<double>(random() >> (random() % 64)));
    }
}

TEST(FloatChars, ReadingMatchesTheStandardOne) {
    // Covers numbers out of range at both ends, texts with a readable start ("1.5x" stops at the
    // x, "0x10" after the 0) and texts with no number at their start, such as " 1" and "+1".
    const char* texts[] = {"0.1", "-0", "1e999", "-1e999", "1e-400", "4.9e-324", "2.4e-324", "1e-320", "inf", "-inf",
                           "infinity", "1.5x", "1,5", " 1", "+1", "", "-", ".", "1.", ".5", "1e", "1e+", "1e+5",
                           "0x10", "nan", "123456789.125", "1.7976931348623157e308", "1.7976931348623159e308",
                           "00012.5000", "1E3", "3.4028235e38", "3.5e38", "1e-46"};
    for (const char* text : texts) {
        const char* end = text + std::strlen(text);
        // A failed std::from_chars leaves its output alone. Starting both at 7 makes the
        // comparison below also check that ours does.
        double ours = 7.0;
        double standard = 7.0;
        const auto a = FloatChars::FromChars(text, end, ours);
        const auto b = std::from_chars(text, end, standard);
        EXPECT_EQ(a.ec, b.ec) << text;
        EXPECT_EQ(a.ptr, b.ptr) << text;
        // Comparing bytes tells -0 from 0, which == would not, and lets equal NaNs match.
        EXPECT_EQ(std::memcmp(&ours, &standard, sizeof ours), 0) << text;
        // The narrower type has its own limits: 3.5e38 is an ordinary double but too large for a
        // float.
        float oursF = 7.0f;
        float standardF = 7.0f;
        const auto c = FloatChars::FromChars(text, end, oursF);
        const auto d = std::from_chars(text, end, standardF);
        EXPECT_EQ(c.ec, d.ec) << text;
        EXPECT_EQ(c.ptr, d.ptr) << text;
        EXPECT_EQ(std::memcmp(&oursF, &standardF, sizeof oursF), 0) << text;
    }
}

#endif

TEST(FloatChars, ShortestTextReadsBackBitForBit) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 20000; ++i) {
        const double d = FromBits<double>(random());
        // Text does not carry the payload bits of a NaN, so a comparison bit for bit would fail.
        if (std::isnan(d)) continue;
        const std::string text = Ours(d);
        double back = 0.0;
        const auto result = FloatChars::FromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc()) << text;
        ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
    }
}

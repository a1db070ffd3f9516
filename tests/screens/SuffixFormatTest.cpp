/*
 * Pins down the short number texts and the growing list of suffixes behind them. That list is
 * static and keeps what earlier calls added, so the size checks depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include <climits>

#include "screens/SuffixFormat.h"

namespace {

// Decimals are cut, not rounded, and trailing zeros are dropped: 1999 gives 1.99K, and 10500 gives
// 10.5K.
TEST(SuffixFormatTest, ShortTexts) {
    const struct {
        int num;
        const char* text;
    } cases[] = {
        {0, "0"},           {999, "999"},       {-5, "-5"},         {-999, "-999"},
        {1000, "1K"},       {1234, "1.23K"},    {1999, "1.99K"},    {10050, "10.05K"},
        {10500, "10.5K"},   {100000, "100K"},   {123456, "123.45K"}, {1000000, "1M"},
        {1500000, "1.5M"},  {2147483647, "2.14B"}, {-1234, "-1.23K"},
        // The most negative int has no positive twin in 32 bits.
        {INT_MIN, "-2.14B"},
    };
    for (const auto& c : cases) EXPECT_EQ(SuffixFormat::FormatWithSuffix(c.num), c.text) << c.num;
}

TEST(SuffixFormatTest, TheSignOfOneNumberDoesNotLeakIntoTheNext) {
    EXPECT_EQ(SuffixFormat::FormatWithSuffix(-1500), "-1.5K");
    EXPECT_EQ(SuffixFormat::FormatWithSuffix(1500), "1.5K");
}

TEST(SuffixFormatTest, LetterSuffixesGrowByWholeGenerations) {
    EXPECT_EQ(SuffixFormat::Suffix(4), "T");
    EXPECT_EQ(SuffixFormat::Suffix(5), "a");
    EXPECT_EQ(SuffixFormat::Suffix(14), "j");
    EXPECT_EQ(SuffixFormat::Suffix(15), "l");  // no "k": it would read as thousands
    EXPECT_EQ(SuffixFormat::Suffix(29), "z");
    // Five fixed entries, 0 to 4, and 25 single letters fill indexes 0 to 29. Asking for 30 adds a
    // whole generation of 26, aa to az, and 56 adds ba to bz: 30 + 26 + 26 = 82.
    EXPECT_EQ(SuffixFormat::generationCount(), 1);
    EXPECT_EQ(SuffixFormat::suffixList().size(), 30u);
    EXPECT_EQ(SuffixFormat::Suffix(30), "aa");
    EXPECT_EQ(SuffixFormat::Suffix(55), "az");
    EXPECT_EQ(SuffixFormat::Suffix(56), "ba");
    EXPECT_EQ(SuffixFormat::generationCount(), 3);
    EXPECT_EQ(SuffixFormat::suffixList().size(), 82u);
}

}  // namespace

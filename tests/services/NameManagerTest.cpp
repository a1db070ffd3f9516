#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/NameManager.h"

namespace {

using Names = std::vector<std::string>;

TEST(NameManagerNames, KeepsTwoToNineUnitsSplittingAtLineFeedsOnly) {
    const std::string text =
        "\n"            // empty
        "A\n"           // too short
        "Ab\n"
        "123456789\n"   // nine: kept
        "1234567890\n"  // ten: dropped
        "Ab\n"          // a duplicate stays
        "Abcdefgh\r\n"  // the carriage return counts: nine units
        "Abcdefghi\r\n" // ten units with it
        "Zo\xc3\xab\n"  // "Zoë": three units
        "\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97\n"  // four cars: eight units
        "\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97\n"  // five: ten
        "Last";  // no line feed at the end
    EXPECT_EQ(NameManager::UsableNames(text),
              (Names{"Ab", "123456789", "Ab", "Abcdefgh\r", "Zo\xc3\xab",
                     "\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97\xf0\x9f\x9a\x97", "Last"}));
    EXPECT_TRUE(NameManager::UsableNames("").empty());
    // A stray byte counts as one character rather than breaking the count.
    EXPECT_EQ(NameManager::Utf16Length("A\xff" "B"), 3);
}

}  // namespace

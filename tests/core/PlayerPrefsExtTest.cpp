/*
 * Covers the helpers that keep booleans and doubles in a store offering integers and strings.
 * Booleans go through integer keys, and two classes with the same interface are run through one
 * table so that they cannot drift apart. Doubles are stored as text that must restore the exact
 * value after a restart, while unusable text falls back to the caller's default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/StoreFixture.h"
#include "platform/base/Log.h"
#include "services/DevLog.h"
#include "services/PlayerPrefsExt.h"

namespace {

using PlayerPrefsExtTest = StoreFixture;

// The pointer types pick the overload: get takes the one-argument GetBool and getOr the one with a
// default, though the table names the same function twice.
struct BoolOps {
    const char* name;
    void (*set)(std::string_view, bool);
    bool (*get)(std::string_view);
    bool (*getOr)(std::string_view, bool);
};

const BoolOps kBoolOps[] = {
    {"PlayerPrefsExt", &PlayerPrefsExt::SetBool, &PlayerPrefsExt::GetBool, &PlayerPrefsExt::GetBool},
    {"DevLog", &DevLog::SetBool, &DevLog::GetBool, &DevLog::GetBool},
};

TEST_F(PlayerPrefsExtTest, BooleansAreStoredAsOneAndZeroAndOnlyOneReadsAsTrue) {
    for (const BoolOps& ops : kBoolOps) {
        SCOPED_TRACE(ops.name);
        EXPECT_FALSE(ops.get("missing"));
        EXPECT_TRUE(ops.getOr("missing", true));
        EXPECT_FALSE(ops.getOr("missing", false));
        ops.set("on", true);
        ops.set("off", false);
        // The default of -5 is neither 0 nor 1, so a key that was not written cannot pass for a
        // stored value.
        EXPECT_EQ(PlayerPrefs::GetInt("on", -5), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("off", -5), 0);
        EXPECT_TRUE(ops.get("on"));
        EXPECT_FALSE(ops.getOr("off", true));  // a stored false beats the default
        for (int stored : {2, -1, 100}) {
            PlayerPrefs::SetInt("odd", stored);
            EXPECT_FALSE(ops.get("odd")) << stored;
            // The default counts only for a missing key; an odd stored number gives false even
            // when the default is true.
            EXPECT_FALSE(ops.getOr("odd", true)) << stored;
        }
    }
}

TEST_F(PlayerPrefsExtTest, DoublesReadBackBitForBitAfterARestart) {
    // Values that lose something easily: 1.0 / 3.0 needs many digits, -0.0 its sign, and the
    // others sit at or near the ends of the range.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             -0.0,
                             123456789.125,
                             1e308,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (size_t i = 0; i < std::size(values); ++i) PlayerPrefsExt::SetDouble(std::string("d").append(std::to_string(i)), values[i]);
    Restart();
    for (size_t i = 0; i < std::size(values); ++i) {
        const double back = PlayerPrefsExt::GetDouble(std::string("d").append(std::to_string(i)));
        // Compares bytes because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &values[i], sizeof back), 0) << values[i];
    }
    EXPECT_EQ(PlayerPrefs::GetString("d0"), "0.1");  // shortest form, '.' whatever the locale
}

TEST_F(PlayerPrefsExtTest, DoubleTextsThatAreEmptyMissingOrNotNumbers) {
    EXPECT_EQ(PlayerPrefsExt::GetDouble("missing", 2.5), 2.5);
    EXPECT_EQ(PlayerPrefsExt::GetDouble("missing"), 0.0);
    PlayerPrefs::SetString("empty", "");
    // An empty text counts as zero, unlike a missing key, which gives the default.
    EXPECT_EQ(PlayerPrefsExt::GetDouble("empty", 2.5), 0.0);
    // The whole text must be a number: trailing letters, a decimal comma and a leading space are
    // all refused, and 1e999 is too large for a double.
    for (const char* bad : {"abc", "1.5x", "1,5", " 1", "1e999"}) {
        PlayerPrefs::SetString("bad", bad);
        // A fresh capture for each text, so every one of them has to produce its own log line.
        LogCapture log;
        EXPECT_EQ(PlayerPrefsExt::GetDouble("bad", 2.5), 2.5) << bad;
        EXPECT_TRUE(log.Contains("not a number")) << bad;
    }
    PlayerPrefs::SetInt("number", 3);  // a whole number under the key is no double text
    EXPECT_EQ(PlayerPrefsExt::GetDouble("number", 2.5), 2.5);
}

}  // namespace

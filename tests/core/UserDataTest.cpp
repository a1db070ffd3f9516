/*
 * Follows the player record between UserData, its JSON text and the settings file, through first
 * runs, exact round trips, and old, damaged or foreign values. Load() takes the fields it can
 * read, uses defaults for the rest, and copies a text it cannot fully account for to
 * "_data_unreadable"; a later Save() replaces only the record. ReadCommitted is given the file
 * path instead of going through PlayerPrefs, so those checks concern what reached the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "core/StoreFixture.h"
#include "core/UserData.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace {

// The record as the first release stored it; the fields added since come after it.
const std::string kFirstReleaseRecord =
    R"({"sound":true,"vibrate":true,"BGM":true,"tutorial":true,"skinUsed":0,"skinUsedColor":0,)"
    R"("totalSkin":0,"totalSkinColor":0,"level":1,"money":100,"upgradeSpeed":1,"upgradeSize":1,"upgradeWeight":1})";
// Drops the closing brace of the old record, then adds the new field and a brace of its own. Tests
// compare this as text, so the order of the keys matters.
const std::string kNewRecord = kFirstReleaseRecord.substr(0, kFirstReleaseRecord.size() - 1) + R"(,"screenShake":true})";

// Moves every first-release field off its default, so one that is lost on the way to the file and
// back shows up as a difference. The values include zero, a negative number and both ends of the
// 32-bit range; screenShake keeps its default.
UserData Played() {
    UserData data;
    data.sound = false;
    data.vibrate = false;
    data.BGM = false;
    data.tutorial = false;
    data.skinUsed = 5;
    data.skinUsedColor = 4;
    data.totalSkin = 3;
    data.totalSkinColor = 2;
    data.level = 50;
    data.money = 2147483647;
    data.upgradeSpeed = -7;
    data.upgradeSize = 0;
    // The smallest 32-bit int, reached by subtraction because 2147483648 does not fit an int
    // before the minus sign is applied.
    data.upgradeWeight = -2147483647 - 1;
    return data;
}

using UserDataTest = StoreFixture;

// Comparing the text pins the key names, their order and the spacing along with the default
// values.
TEST_F(UserDataTest, NewRecordHasTheStoredFormExactly) { EXPECT_EQ(UserData().ToJson(), kNewRecord); }

TEST_F(UserDataTest, ARecordFromBeforeTheScreenShakeSettingReadsWholeWithShakeOn) {
    std::string stored = kFirstReleaseRecord;
    // 11 is the length of "money":100 with its quotes: 7 for the quoted name, 1 for the colon and
    // 3 for the digits.
    stored.replace(stored.find("\"money\":100"), 11, "\"money\":640");
    PlayerPrefs::SetString("_data", stored);
    LogCapture log;
    const UserData data = UserData::Load();
    EXPECT_EQ(data.money, 640);
    // The missing key falls back to true without a message, whereas a missing first-release field
    // counts as a problem and gets the text kept aside.
    EXPECT_TRUE(data.screenShake);
    EXPECT_TRUE(log.lines().empty()) << "an older record is complete, not unreadable";
    EXPECT_FALSE(PlayerPrefs::HasKey("_data_unreadable"));
    // Switched off, the setting is stored and read back.
    UserData off = data;
    off.screenShake = false;
    off.Save();
    EXPECT_FALSE(UserData::Load().screenShake);
}

TEST_F(UserDataTest, FirstRunGivesDefaultsAndWritesNothing) {
    UserData data = UserData::Load();
    EXPECT_EQ(data, UserData());
    EXPECT_EQ(data.money, 100);
    EXPECT_EQ(data.level, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("_data"));
    // Nothing is waiting to be written either, so a later flush would not turn these defaults into
    // a stored record.
    EXPECT_EQ(PlayerPrefs::Store().pendingCount(), 0u);
}

TEST_F(UserDataTest, EmptyStoredTextGivesDefaultsWithoutAnyMessage) {
    PlayerPrefs::SetString("_data", "");
    LogCapture log;
    EXPECT_EQ(UserData::Load(), UserData());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UserDataTest, SaveStoresTheCompactTextAndFlushes) {
    UserData data = UserData::Load();
    data.money = 150;
    data.Save();
    std::string expected = kNewRecord;
    expected.replace(expected.find("\"money\":100"), 11, "\"money\":150");
    // Read without closing the store first, so the text must have reached the file through Save()
    // itself.
    EXPECT_EQ(ReadCommitted(file, "_data"), expected);
    EXPECT_EQ(PlayerPrefs::Store().pendingCount(), 0u);
}

TEST_F(UserDataTest, ARecordTheGameWroteLoadsExactlyInTheNextRun) {
    Played().Save();
    // Closing and reopening makes the load below depend on the file, not on values still held in
    // memory.
    Restart();
    LogCapture log;
    EXPECT_EQ(UserData::Load(), Played());
    EXPECT_FALSE(PlayerPrefs::HasKey("_data_unreadable"));
    EXPECT_FALSE(log.Contains("player record"));
}

struct DamagedRecord {
    const char* what;
    std::string text;
    // Applied to a default UserData to build the expected result. An empty function means either
    // that nothing could be read or that the fields which could be read already equal their
    // defaults.
    std::function<void(UserData&)> readable;  // what the text still gives
};

// `from` must occur in the record: otherwise find returns npos and replace throws
// std::out_of_range. Only the first occurrence changes.
std::string WithReplaced(const std::string& from, const std::string& to) {
    std::string text = kFirstReleaseRecord;
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST_F(UserDataTest, DamagedStoredTextGivesDefaultsForWhatCannotBeReadAndIsKept) {
    // Text that does not parse as a whole yields no fields: the cut-off record loses its readable
    // sound and money too. Deep nesting in a field also rejects everything, so level 5 is lost,
    // but the same brackets inside a quoted string are plain characters and level 5 survives. A
    // value of the wrong type costs only its own field. 3000000000 and -2147483649 lie outside the
    // 32-bit range, so money returns to 100 rather than wrapping or being clamped. An unknown key
    // harms no field, yet the text is still kept.
    const std::vector<DamagedRecord> cases = {
        {"not JSON", "definitely not a record", [](UserData&) {}},
        {"cut off", R"({"sound":false,"money":5000)", [](UserData&) {}},
        {"a list", "[1,2,3]", [](UserData&) {}},
        {"null", "null", [](UserData&) {}},
        {"a number", "42", [](UserData&) {}},
        {"empty object", "{}", [](UserData&) {}},
        {"deep nesting", std::string(20000, '[') + std::string(20000, ']'), [](UserData&) {}},
        {"a field nested deep", "{\"level\":5,\"money\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         [](UserData&) {}},
        {"deep inside a text", "{\"level\":5,\"name\":\"" + std::string(100000, '[') + "\"}",
         [](UserData& d) { d.level = 5; }},
        {"broken UTF-8", "{\"money\":5,\"x\":\"\xff\xfe\"}", [](UserData&) {}},
        {"partial", R"({"level":7,"money":900})", [](UserData& d) { d.level = 7; d.money = 900; }},
        {"text for a number", WithReplaced("\"money\":100", "\"money\":\"150\""), [](UserData&) {}},
        {"fraction for a number", WithReplaced("\"level\":1", "\"level\":3.5"), [](UserData&) {}},
        {"number for a flag", WithReplaced("\"sound\":true", "\"sound\":0"), [](UserData&) {}},
        {"null for a number", WithReplaced("\"money\":100", "\"money\":null"), [](UserData&) {}},
        {"too large", WithReplaced("\"money\":100", "\"money\":3000000000"), [](UserData&) {}},
        {"too small", WithReplaced("\"money\":100", "\"money\":-2147483649"), [](UserData&) {}},
        {"wrong type beside good fields",
         R"({"sound":"off","vibrate":false,"level":12,"money":[1],"skinUsed":2})",
         [](UserData& d) { d.vibrate = false; d.level = 12; d.skinUsed = 2; }},
        {"an unknown key", WithReplaced("\"upgradeWeight\":1}", "\"upgradeWeight\":1,\"gems\":40}"), [](UserData&) {}},
        {"pretty-printed", "{\n  \"sound\": false,\n  \"vibrate\": true, \"BGM\": true, \"tutorial\": false,"
                           " \"skinUsed\": 1, \"skinUsedColor\": 2, \"totalSkin\": 1, \"totalSkinColor\": 2,"
                           " \"level\": 9, \"money\": 777, \"upgradeSpeed\": 1, \"upgradeSize\": 1, \"upgradeWeight\": 1\n}",
         [](UserData& d) {
             // Every first-release field reads, but the spacing differs from what the game writes,
             // so the text is still reported and kept. The fields not set here hold their default
             // values in the text.
             d.sound = false;
             d.tutorial = false;
             d.skinUsed = 1;
             d.skinUsedColor = 2;
             d.totalSkin = 1;
             d.totalSkinColor = 2;
             d.level = 9;
             d.money = 777;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, because a text kept by an earlier one would push the next into a
        // numbered key. The store is closed at the end of the round, before this folder goes out
        // of scope.
        TempFolder here;
        const std::string path = here.File("settings.db");
        ASSERT_TRUE(PlayerPrefs::Open(path));
        PlayerPrefs::SetString("_data", c.text);
        ASSERT_TRUE(PlayerPrefs::Save());

        LogCapture log;
        UserData loaded = UserData::Load();
        UserData expected;
        c.readable(expected);
        EXPECT_EQ(loaded, expected);
        EXPECT_TRUE(log.Contains("player record"));
        // Compared inside EXPECT_TRUE so that a mismatch does not print texts of 200,000
        // characters or more.
        EXPECT_TRUE(PlayerPrefs::GetString("_data_unreadable") == c.text);

        // The next save replaces the record and keeps the damaged text beside it.
        loaded.money += 1;
        loaded.Save();
        EXPECT_EQ(ReadCommitted(path, "_data"), loaded.ToJson());
        EXPECT_TRUE(ReadCommitted(path, "_data_unreadable") == c.text);
        PlayerPrefs::Close();
    }
}

TEST_F(UserDataTest, ABadValueIsCutInTheLogLine) {
    // 1 << 20 is 1,048,576 nines, given as text where a number belongs. The money field is
    // refused, while level is still read.
    PlayerPrefs::SetString("_data", "{\"level\":3,\"money\":\"" + std::string(1 << 20, '9') + "\"}");
    LogCapture log;
    EXPECT_EQ(UserData::Load().level, 3);
    // Must hold before the next line, which uses the position of that message as an index.
    ASSERT_EQ(log.Count("player record"), 1);
    const auto& line = log.lines()[static_cast<size_t>(log.IndexOf("player record"))].text;
    EXPECT_LT(line.size(), 1000u);
    EXPECT_NE(line.find("\"money\" holds \"999"), std::string::npos) << line;
    EXPECT_NE(line.find("bytes)"), std::string::npos) << "says how much was cut: " << line;
}

// A store file some other tool wrote, with "_data" in a kind the game never writes.
void WriteRawRecord(const std::string& file, const char* valueSql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The value column has no declared type, so SQLite stores each value in the kind it was given:
    // 5000 stays an integer and a blob stays a blob. valueSql is pasted in as an SQL expression,
    // which lets callers pass a CAST or a hex literal.
    const std::string sql = std::string("CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                                        "INSERT INTO kv VALUES('_data', ") + valueSql + ");";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(UserDataStoredKinds, AnyStoredValueThatIsNoRecordIsKeptAndABlobRecordIsRead) {
    UserData played;
    played.level = 7;
    played.money = 5000;
    const std::string record = played.ToJson();
    struct Case {
        const char* what;
        std::string sql;
        std::string kept;  // "" when the value is read as the record
    };
    // The record can sit between single quotes because its JSON contains none. The byte blob needs
    // the explicit length 4, since its leading zero byte would otherwise end the string at once.
    // Numbers are kept as text, and 12.0 loses its fraction on the way.
    const std::vector<Case> cases = {
        {"a blob holding the record", "CAST('" + record + "' AS BLOB)", ""},
        {"a blob of bytes", "x'00ff7b22'", std::string("\x00\xff{\"", 4)},
        {"a whole number", "5000", "5000"},
        {"a real", "7.25", "7.25"},
        {"a whole real", "12.0", "12"},
        {"a text of junk", "'junk'", "junk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder here;
        const std::string path = here.File("settings.db");
        // Written through a connection of its own, which is closed again before PlayerPrefs opens
        // the file.
        WriteRawRecord(path, c.sql.c_str());
        Engine engine;
        ASSERT_TRUE(PlayerPrefs::Open(path));
        UserData loaded = UserData::Load();
        if (c.kept.empty()) {
            EXPECT_EQ(loaded, played);
            EXPECT_FALSE(PlayerPrefs::HasKey("_data_unreadable"));
        } else {
            EXPECT_EQ(loaded, UserData());
            loaded.Save();  // the defaults replace it: its copy reaches the file first or with them
            EXPECT_TRUE(ReadCommitted(path, "_data_unreadable") == c.kept);
        }
        PlayerPrefs::Close();
    }
}

TEST_F(UserDataTest, AnEarlierKeptTextIsNeverOverwritten) {
    PlayerPrefs::SetString("_data_unreadable", "kept from an earlier run");
    PlayerPrefs::SetString("_data", "{broken");
    UserData::Load();
    UserData::Load();  // the same damaged text again: kept once
    EXPECT_EQ(PlayerPrefs::GetString("_data_unreadable"), "kept from an earlier run");
    // The first key is taken, so the damaged text goes under the next number. The second load
    // finds the same text already there and adds no further copy.
    EXPECT_EQ(PlayerPrefs::GetString("_data_unreadable1"), "{broken");
    EXPECT_FALSE(PlayerPrefs::HasKey("_data_unreadable2"));
}

TEST(UserDataRecord, ReadingSaysWhatCouldNotBeRead) {
    std::string problems;
    UserData::FromJson(kNewRecord, &problems);
    EXPECT_EQ(problems, "");
    UserData::FromJson(R"({"money":"lots","level":2})", &problems);
    EXPECT_NE(problems.find("\"money\" holds \"lots\""), std::string::npos) << problems;
    EXPECT_NE(problems.find("no \"sound\""), std::string::npos) << problems;
    // The string still holds the previous messages, so an exact match shows that FromJson replaces
    // its content instead of appending.
    UserData::FromJson("", &problems);
    EXPECT_EQ(problems, "not JSON");
}

}  // namespace

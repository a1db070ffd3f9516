// A corpus of damaged store files, each made by the test: the game starts on every
// one of them, says what it found, and loses nothing that could be read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "core/CorpusCases.h"
#include "core/StartedGame.h"
#include "core/UserData.h"
#include "support/TempStore.h"

namespace {

// Level 7 and money 5000 are the values the test expects back. The text holds no single quote, so
// it can be put straight into an SQL literal.
const std::string kRecord =
    R"({"sound":false,"vibrate":true,"BGM":true,"tutorial":false,"skinUsed":2,"skinUsedColor":1,"totalSkin":2,)"
    R"("totalSkinColor":1,"level":7,"money":5000,"upgradeSpeed":1,"upgradeSize":1,"upgradeWeight":1})";

// Opening creates a file that does not exist, so the same helper makes a new store and alters one
// made before. One call may carry several statements.
void Sql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    // error stays null when the statements succeed, and freeing null does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

const std::string kTable = "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;";
// Uses kRecord, so it must be defined after it: globals of one source file are set up in the order
// they are written.
const std::string kProgress = "INSERT INTO kv VALUES('_data', '" + kRecord +
                              "'), ('SaveSkinBought2', 1), ('SaveColorBought1', 1), ('BGMVolume', 3);";

/// The game's own store with the player's progress, as the game writes it.
void GoodStore(const std::string& file) { Sql(file, kTable + kProgress); }

/// A store whose record is `value` (SQL), with the purchase flags beside it.
std::function<void(const std::string&)> RecordAs(const std::string& value) {
    // value is pasted in as an SQL expression and brings its own quotes: 'junk' in quotes is
    // stored as text, a bare 5000 as a number.
    return [value](const std::string& file) {
        Sql(file, kTable + "INSERT INTO kv VALUES('_data', " + value + "), ('SaveSkinBought2', 1);");
    };
}

std::function<void(const std::string&)> Bytes(std::function<std::string()> make) {
    // The bytes are made when the case runs, not while the list of cases is built.
    return [make](const std::string& file) { WriteBytes(file, make()); };
}

/// The good store with `count` bytes at `offset` overwritten by `with`.
std::function<void(const std::string&)> Patched(long offset, size_t count, char with) {
    return [=](const std::string& file) {
        GoodStore(file);
        std::string bytes = ReadBytes(file);
        // A negative offset counts back from the end: -40 in a file of 8192 bytes starts at 8152.
        // A positive one counts from the start.
        const size_t at = offset < 0 ? bytes.size() - static_cast<size_t>(-offset) : static_cast<size_t>(offset);
        // A patch that would reach past the end is cut there, so the file keeps its size.
        for (size_t i = at; i < at + count && i < bytes.size(); ++i) bytes[i] = with;
        WriteBytes(file, bytes);
    };
}

// A linear congruential generator: the same size and seed give the same bytes, so a failing case
// can be repeated. The unsigned arithmetic wraps on overflow, which is well defined.
std::string Noise(size_t size, unsigned seed) {
    std::string out(size, '\0');
    for (char& c : out) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the lowest bits of such a generator repeat after short
        // cycles.
        c = static_cast<char>(seed >> 16);
    }
    return out;
}

/// Every key and value a plain reader gets from the file (empty when it cannot read it).
std::map<std::string, std::string> Readable(const std::string& file) {
    std::map<std::string, std::string> values;
    sqlite3* db = nullptr;
    // Opened read-only, so a missing file is not created here.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // A table without both columns fails here and leaves the map empty, which the test takes
        // as nothing readable.
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
            // Rows read before an error are kept, so a partly damaged table still yields what can
            // be reached.
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // A NULL value is nothing to lose, so it does not enter the comparison: the case
                // whose record is NULL gives no _data here.
                if (sqlite3_column_type(stmt, 0) == SQLITE_NULL || sqlite3_column_type(stmt, 1) == SQLITE_NULL) continue;
                auto text = [&](int column) {
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                    // The text is fetched first because sqlite3_column_text may convert the value,
                    // and sqlite3_column_bytes then gives the length of the converted form.
                    // Passing that length keeps zero bytes inside the text.
                    return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
                };
                values[text(0)] = text(1);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return values;
}

// Lets a number be stored back in another spelling: 1.0 and 1 both parse to the same value and
// match. Both texts must be consumed to the end, so 7 and 7x differ.
bool SameValue(const std::string& a, const std::string& b) {
    if (a == b) return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    return !a.empty() && !b.empty() && *endA == '\0' && *endB == '\0' && x == y;
}

// Each case gets the path of a store that does not exist yet, and make puts there whatever the
// game is to find, be it a file or a folder.
struct StoreCase {
    const char* name;
    std::function<void(const std::string&)> make;
    /// What the log must say about it ("" when the file is sound and nothing need be said).
    const char* said;
};

const std::vector<StoreCase>& Cases() {
    // Made once and shared, so an index means the same case when the tests are counted, named and
    // run.
    static const std::vector<StoreCase> all = [] {
    // The outer single quotes belong to SQL. The brackets balance, so apart from its depth the
    // text is closed properly.
    const std::string deep = "'{\"level\":" + std::string(100000, '[') + std::string(100000, ']') + "}'";
    const std::vector<StoreCase> cases = {
        // Files that are no store at all: kept aside byte for byte.
        {"empty file", Bytes([] { return std::string(); }), ""},
        {"zeros", Bytes([] { return std::string(4096, '\0'); }), "not a readable store"},
        {"letters", Bytes([] { return std::string(4096, 'Z'); }), "not a readable store"},
        {"noise", Bytes([] { return Noise(8192, 7); }), "not a readable store"},
        {"a text file", Bytes([] { return std::string("sound=1\nmoney=500\n"); }), "not a readable store"},
        {"a PNG picture", Bytes([] { return std::string("\x89PNG\r\n\x1a\n", 8) + Noise(600, 3); }), "not a readable store"},
        {"the header only", [](const std::string& f) { GoodStore(f); WriteBytes(f, ReadBytes(f).substr(0, 100)); },
         "not a readable store"},
        {"cut in the first page", [](const std::string& f) { GoodStore(f); WriteBytes(f, ReadBytes(f).substr(0, 1500)); },
         "not a readable store"},
        {"header then noise", [](const std::string& f) { GoodStore(f); WriteBytes(f, ReadBytes(f).substr(0, 100) + Noise(8000, 5)); },
         "not a readable store"},
        {"page size damaged", Patched(16, 2, '\x7f'), "not a readable store"},
        {"schema page damaged", Patched(100, 64, '\xee'), "not a readable store"},
        {"data page wiped", Patched(4096, 4096, '\0'), "not a readable store"},
        {"last bytes flipped", Patched(-40, 40, '\x55'), "player record"},
        {"file format number damaged", Patched(18, 2, '\x09'), "not a readable store"},
        // Some other program's database, or one the game never made.
        {"other program's tables", [](const std::string& f) { Sql(f, "CREATE TABLE notes(a, b); INSERT INTO notes VALUES(1, 2);"); },
         "other tables"},
        {"kv with other columns", [](const std::string& f) { Sql(f, "CREATE TABLE kv(a, b, c); INSERT INTO kv VALUES(1, 2, 3);"); },
         "not a readable store"},
        {"kv is a view", [](const std::string& f) { Sql(f, "CREATE TABLE t(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                                                         "INSERT INTO t VALUES('_data', '" + kRecord + "');"
                                                         "CREATE VIEW kv AS SELECT key, value FROM t;"); },
         "is a view"},
        {"a trigger on kv", [](const std::string& f) { GoodStore(f); Sql(f, "CREATE TABLE log(x); CREATE TRIGGER spy AFTER "
                                                                           "UPDATE ON kv BEGIN INSERT INTO log VALUES(new.value); END;"); },
         "triggers"},
        {"a trigger elsewhere", [](const std::string& f) { GoodStore(f); Sql(f, "CREATE TABLE t(x); CREATE TRIGGER t1 AFTER "
                                                                               "INSERT ON t BEGIN SELECT 1; END;"); },
         "triggers"},
        {"kv without a key constraint", [](const std::string& f) { Sql(f, "CREATE TABLE kv(key TEXT, value); INSERT INTO kv "
                                                                         "VALUES('_data', '" + kRecord + "'), ('SaveSkinBought2', 1);"); },
         "cannot take the game's writes"},
        {"KV in capitals", [](const std::string& f) { Sql(f, "CREATE TABLE KV(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                                                            "INSERT INTO KV VALUES('_data', '" + kRecord + "');"); }, ""},
        {"kv with rowid", [](const std::string& f) { Sql(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, value);" + kProgress); }, ""},
        {"kv beside other tables", [](const std::string& f) { GoodStore(f); Sql(f, "CREATE TABLE extra(a); INSERT INTO extra VALUES(1);"); }, ""},
        {"text in UTF-16", [](const std::string& f) { Sql(f, "PRAGMA encoding = 'UTF-16le';" + kTable + kProgress); }, ""},
        {"large pages", [](const std::string& f) { Sql(f, "PRAGMA page_size = 65536;" + kTable + kProgress); }, ""},
        {"a garbage log beside it", [](const std::string& f) { GoodStore(f); WriteBytes(f + "-wal", Noise(5000, 11)); }, ""},
        {"a garbage journal beside it", [](const std::string& f) { GoodStore(f); WriteBytes(f + "-journal", Noise(5000, 13)); }, ""},
        {"a folder in its place", [](const std::string& f) { std::filesystem::create_directories(f); }, "stored settings"},
        // The store is sound; the record in it is not a record the game can read as it stands.
        {"record as a blob", RecordAs("CAST('" + kRecord + "' AS BLOB)"), ""},
        {"record as bytes", RecordAs("x'00ff00ff7b'"), "player record"},
        {"record as a number", RecordAs("5000"), "player record"},
        {"record as a real", RecordAs("7.5"), "player record"},
        {"record as nothing", RecordAs("NULL"), "holds nothing"},
        {"record of junk text", RecordAs("'junk'"), "player record"},
        {"record cut off", RecordAs("'" + kRecord.substr(0, 60) + "'"), "player record"},
        {"record nested deep", RecordAs(deep), "nested deeper than 128"},
        {"record a megabyte long", RecordAs("'{\"level\":3,\"money\":\"" + std::string(1 << 20, '9') + "\"}'"), "player record"},
        {"record with a zero byte", RecordAs("CAST(x'7b226c6576656c223a337d00' AS TEXT)"), "player record"},
        {"record with broken UTF-8", RecordAs("CAST(x'7b226d6f6e6579223a2235ff227d' AS TEXT)"), "player record"},
        {"record with a wrong type", RecordAs("'" + std::string(R"({"level":"seven","money":5000})") + "'"), "player record"},
        {"record with unknown keys", RecordAs("'" + kRecord.substr(0, kRecord.size() - 1) + ",\"gems\":9}'"), "player record"},
        {"record pretty-printed", RecordAs("'{\n \"level\": 7,\n \"money\": 5000\n}'"), "player record"},
        // Odd keys and values beside a good record.
        {"odd keys", [](const std::string& f) { GoodStore(f); Sql(f, "INSERT INTO kv VALUES('', 2), (x'00ff', 3), ('" +
                                                                    std::string(5000, 'k') + "', 4);"); }, ""},
        {"numbers out of range", [](const std::string& f) { GoodStore(f); Sql(f, "INSERT INTO kv VALUES('SaveSkinBought3', 9000000000), "
                                                                                "('SaveSkinBought4', 1.0), ('SaveSkinBought5', '1');"); },
         "out of range"},
        {"many keys", [](const std::string& f) {
             std::string sql = kTable + kProgress;
             // Adds extra0 to extra2999, each holding its own number, so a lost or swapped value
             // shows.
             for (int i = 0; i < 3000; ++i) sql += "INSERT INTO kv VALUES('extra" + std::to_string(i) + "', " + std::to_string(i) + ");";
             Sql(f, sql);
         }, ""},
    };
    return cases;
    }();
    return all;
}

TEST(DamagedStoreCorpus, HoldsAtLeastFortyFiles) { EXPECT_GE(Cases().size(), 40u); }

class DamagedStore : public ::testing::TestWithParam<size_t> {};

TEST_P(DamagedStore, TheGameStartsSaysWhatItFoundAndLosesNothingReadable) {
    const StoreCase& c = Cases()[GetParam()];
    {
        TempFolder folder;
        const std::string file = folder.File("settings.db");
        c.make(file);
        // A folder in the store's place has no bytes to compare and is treated like an empty file
        // from here on.
        const std::string original = std::filesystem::is_regular_file(file) ? ReadBytes(file) : std::string();
        // What a plain reader gets from the file alone (a journal beside it would need writing first).
        std::map<std::string, std::string> before;
        // The copy is read without the log or journal that may lie beside the store, and the store
        // itself is not opened before the game does so.
        if (!original.empty()) {
            WriteBytes(folder.File("plain-copy.db"), original);
            before = Readable(folder.File("plain-copy.db"));
        }
        std::string problems;
        const auto recorded = before.find("_data");
        // The comma runs FromJson first, for what it writes to problems, and then yields whether
        // that stayed empty. Without a _data entry the left side is false and nothing is parsed.
        const bool wholeRecord = recorded != before.end() && (UserData::FromJson(recorded->second, &problems), problems.empty());

        // Filled inside the block, because the game is gone once the run ends.
        UserData ranOn;
        std::string said;
        {
            StartedGame run(file, GAME_ASSET_DIR);
            ASSERT_TRUE(run.started());
            EXPECT_TRUE(run.menuShown()) << "the game reached its menu";
            said = run.said();
            ASSERT_NE(run.game(), nullptr);
            ranOn = run.game()->userData;
            // A change of the progress: the record is written over whatever the file held.
            run.game()->SetMoney(run.game()->Money());
        }
        // Tests the first character, so an empty string takes the other branch, where neither kind
        // of complaint may appear.
        if (*c.said) {
            EXPECT_NE(said.find(c.said), std::string::npos) << "the log says \"" << c.said << "\":\n" << said.substr(0, 2000);
        } else {
            EXPECT_EQ(said.find("stored settings"), std::string::npos) << said.substr(0, 2000);
            EXPECT_EQ(said.find("player record: stored"), std::string::npos) << said.substr(0, 2000);
        }
        // Any case whose record parses without a problem has to carry these two numbers, as
        // kRecord does.
        if (wholeRecord) {
            EXPECT_EQ(ranOn.level, 7);
            EXPECT_EQ(ranOn.money, 5000);
        }

        // Nothing that could be read is lost: each value is in the store the game left,
        // or (the record) kept beside it, or the whole file is kept aside as it was.
        bool keptAside = false;
        // Only an exact copy counts. Companion files ending in -wal or -shm are passed over, as
        // they are not the store itself.
        for (const std::string& name : folder.Entries("settings.db.corrupt-"))
            keptAside = keptAside || (!name.ends_with("-wal") && !name.ends_with("-shm") && ReadBytes(folder.File(name)) == original);
        if (!original.empty() && before.empty() && !keptAside) {
            // Not even SQLite could read it: it must still be there untouched, or kept aside.
            EXPECT_TRUE(ReadBytes(file) == original) << "an unreadable file is kept";
        }
        // Read after the run's block, so the store is seen as the game left it.
        const auto after = Readable(file);
        for (const auto& [key, value] : before) {
            // With the whole original kept byte for byte, every value in it survives, whatever the
            // new store holds.
            if (keptAside) break;
            auto now = after.find(key);
            bool kept = now != after.end() && SameValue(now->second, value);
            // Looks under _data_unreadable, then _data_unreadable1 to _data_unreadable3, and stops
            // at the first match. Only the record is looked up this way, and a copy must equal the
            // old text exactly, without SameValue's leniency on numbers.
            for (int n = 0; key == "_data" && !kept && n < 4; ++n) {
                auto copy = after.find(n == 0 ? "_data_unreadable" : "_data_unreadable" + std::to_string(n));
                kept = copy != after.end() && copy->second == value;
            }
            if (key == "_data" && !kept && wholeRecord) kept = true;  // read in full, and written back as the game writes it
            // Shortened because the cases include a key of 5000 characters and a record of over a
            // megabyte.
            EXPECT_TRUE(kept) << "'" << key.substr(0, 40) << "' = '" << value.substr(0, 60) << "' is lost";
        }
    }
}

INSTANTIATE_CORPUS(DamagedStore, Cases);

}  // namespace

/*
 * Tests the SQLite-backed KeyValueStore from both sides: what a running game reads back, and what
 * the file really holds. Sets live in memory and count as pending until Flush or Close commits
 * them; a failed flush must leave them pending for a later try. Much of the code makes files that
 * are damaged, foreign, locked, read-only or out of reach, and checks that progress is neither
 * lost nor wrongly reported as saved. Cases that need fewer rights or a lower limit run in a
 * forked child, which reports the failed step as its exit code.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>

#include "platform/data/KeyValueStore.h"
#include "platform/base/Log.h"
#include "support/TempStore.h"

namespace {

// The file name is built from the folder, so the folder must stay declared first: members are
// initialised in the order of declaration.
class KeyValueStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string file = folder.File("settings.db");
};

TEST_F(KeyValueStoreTest, ValuesSurviveFlushAndReopenExactly) {
    // Quotes and SQL inside a value would break or change a statement pasted together from text.
    // The explicit length of 10 keeps the nul and what follows it, which a plain literal would
    // lose.
    const std::string awkward[] = {
        "", "plain", "it's \"quoted\"", "'); DROP TABLE kv; --", std::string("nul\0inside", 10), "ünïcødé ✓",
        std::string(100000, 'x')};
    const int numbers[] = {0, 1, -1, INT_MAX, INT_MIN};
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        for (size_t i = 0; i < std::size(awkward); ++i) store.SetString("text" + std::to_string(i), awkward[i]);
        for (size_t i = 0; i < std::size(numbers); ++i) store.SetInt("number" + std::to_string(i), numbers[i]);
        // Keys get the same treatment as values, so this one must also come through as plain text.
        store.SetString(awkward[3], "a key that looks like SQL");
        store.SetInt("", 42);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.pendingCount(), 0u);
    }
    // The first store went out of scope above, so everything read here has to come from the file.
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    for (size_t i = 0; i < std::size(awkward); ++i)
        EXPECT_EQ(reopened.GetString("text" + std::to_string(i), "missing"), awkward[i]) << i;
    // The default of 7 is not among the stored numbers, so a lost entry cannot pass for a real
    // one.
    for (size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_EQ(reopened.GetInt("number" + std::to_string(i), 7), numbers[i]) << i;
    EXPECT_EQ(reopened.GetString(awkward[3]), "a key that looks like SQL");
    EXPECT_EQ(reopened.GetInt("", 0), 42);
}

TEST_F(KeyValueStoreTest, MissingKeysAndTheOtherKindGiveTheDefault) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("n", 5);
    store.SetString("s", "five");
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent", 9), 9);
    EXPECT_EQ(store.GetString("absent", "d"), "d");
    // Asking for the other kind is treated like a missing key: the number 5 is not turned into
    // "5", nor is the text read as a number.
    EXPECT_EQ(store.GetString("n", "d"), "d");
    EXPECT_EQ(store.GetInt("s", 9), 9);
    EXPECT_TRUE(store.HasKey("s"));
    // A key can change kind; the last set wins, in memory and in the file.
    store.SetString("n", "now a text");
    ASSERT_TRUE(store.Flush());
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetString("n"), "now a text");
    EXPECT_EQ(reopened.GetInt("n", -3), -3);
}

TEST_F(KeyValueStoreTest, SetsReachTheFileOnlyWithAFlush) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("coins", 10);
    store.SetString("name", "first");
    ASSERT_TRUE(store.Flush());
    store.SetInt("coins", 20);
    store.SetString("name", "second");
    EXPECT_EQ(store.GetInt("coins"), 20);  // the game sees its own sets at once
    EXPECT_EQ(ReadCommitted(file, "coins"), "10");
    EXPECT_EQ(ReadCommitted(file, "name"), "first");
    // Pending counts keys whose new value is not in the file yet: the coins and the name.
    EXPECT_EQ(store.pendingCount(), 2u);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadCommitted(file, "coins"), "20");
    EXPECT_EQ(ReadCommitted(file, "name"), "second");
    // Commits go through the write-ahead log: a kill mid-commit cannot tear the file.
    EXPECT_EQ(QueryCommitted(file, "PRAGMA journal_mode", nullptr), "wal");
}

TEST_F(KeyValueStoreTest, CloseFlushesWhatIsPending) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("skin", 3);
        EXPECT_TRUE(store.Close());
        // A closed store forgets its values. What was pending is found in the file below, not in
        // this object.
        EXPECT_FALSE(store.HasKey("skin"));
    }
    EXPECT_EQ(ReadCommitted(file, "skin"), "3");
}

struct UnreadableFile {
    const char* name;
    std::string bytes;
};

// A real store's first bytes with the rest cut away.
std::string TruncatedStore(const std::string& scratch) {
    {
        // The 200 values alone come to 20,000 bytes, so keeping 1500 below leaves the start of a
        // genuine database with most of its content gone.
        KeyValueStore store;
        store.Open(scratch);
        for (int i = 0; i < 200; ++i) store.SetString(std::string("k").append(std::to_string(i)), std::string(100, 'v'));
        store.Close();
    }
    std::string bytes = ReadBytes(scratch);
    return bytes.substr(0, 1500);
}

// The table has the name the store uses but other columns, so finding a kv table is not enough to
// accept a file.
std::string OtherProgramsDatabase(const std::string& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv(a, b, c); INSERT INTO kv VALUES(1, 2, 3);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(scratch);
}

// A database made by running `sql` on a fresh file.
std::string DatabaseOf(const std::string& scratch, const char* sql) {
    // The database is closed before its bytes are read, so no connection is left on the file. One
    // test below calls this just for the file it leaves behind.
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(scratch);
}

// Each file must be moved aside byte for byte under a new name, with that name in the log, and the
// store must be usable at once. The view and the trigger cases hold rows that read perfectly well;
// they are refused for what a write to them would do.
TEST_F(KeyValueStoreTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    const std::vector<UnreadableFile> cases = {
        {"garbage", std::string(4096, '\x5a')},
        {"text file", "sound=1\nmoney=500\n"},
        {"cut-off store", TruncatedStore(folder.File("scratch1.db"))},
        {"another program's database", OtherProgramsDatabase(folder.File("scratch2.db"))},
        // Our writes would run someone else's code, or land somewhere else entirely.
        {"kv is a view", DatabaseOf(folder.File("scratch3.db"),
                                    "CREATE TABLE t(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                                    "INSERT INTO t VALUES('money', 900);"
                                    "CREATE VIEW kv AS SELECT key, value FROM t;")},
        {"a trigger on kv", DatabaseOf(folder.File("scratch4.db"),
                                       "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                                       "INSERT INTO kv VALUES('money', 900);"
                                       "CREATE TABLE log(x);"
                                       "CREATE TRIGGER spy AFTER UPDATE ON kv BEGIN INSERT INTO log VALUES(new.value); END;")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case means that the kept file found below can only be this one's.
        TempFolder here;
        const std::string path = here.File("settings.db");
        WriteBytes(path, c.bytes);
        LogCapture log;
        KeyValueStore store;
        EXPECT_TRUE(store.Open(path));
        EXPECT_TRUE(log.Contains("not a readable store")) << c.name;
        auto kept = here.Entries("settings.db.corrupt-");
        ASSERT_FALSE(kept.empty());
        EXPECT_TRUE(ReadBytes(here.File(kept.front())) == c.bytes) << "the unreadable file is kept unchanged";
        EXPECT_TRUE(log.Contains(kept.front()));
        // This key exists in the cut-off store. Finding it would mean that part of a refused file
        // had been taken over.
        EXPECT_FALSE(store.HasKey("k0"));
        store.SetInt("money", 100);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(ReadCommitted(path, "money"), "100");
    }
}

TEST_F(KeyValueStoreTest, ASecondUnreadableFileDoesNotReplaceTheFirstKeptOne) {
    // The two opens follow each other at once, so the kept files need names that differ even
    // within a moment.
    for (const char* bytes : {"first broken file........", "second broken file......."}) {
        WriteBytes(file, std::string(bytes) + std::string(2048, '!'));
        KeyValueStore store;
        store.Open(file);
    }
    EXPECT_EQ(folder.Entries("settings.db.corrupt-").size(), 2u);
}

TEST_F(KeyValueStoreTest, FlushBlockedByAnotherWriterFailsKeepsItsSetsAndIsRetried) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("money", 100);
    ASSERT_TRUE(store.Flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // This takes SQLite's write lock without changing anything, so reads still work while any
    // other writer is refused.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("money", 250);
    store.SetString("_data", "record");
    {
        LogCapture log;
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(log.Contains("flush failed"));
    }
    // Both sets are still waiting and still readable. The flush after the lock is released writes
    // them without the game setting them again.
    EXPECT_EQ(store.pendingCount(), 2u);
    EXPECT_EQ(store.GetInt("money"), 250);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(ReadCommitted(file, "money"), "250");
    EXPECT_EQ(ReadCommitted(file, "_data"), "record");
}

// Runs `scenario` in a child that cannot write the file (it drops root if it has
// it), while the parent makes the file readable and writable when the child asks.
// Exit code of the child: 0, or the step that failed.
template <class Scenario>
int InRestrictedChild(TempFolder& folder, std::filesystem::perms mode, Scenario scenario) {
    const std::string file = folder.File("settings.db");
    // The child may run as another user and has to be able to make SQLite's log files beside the
    // store.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::permissions(file, mode);
    // The child asks through one pipe and waits for the answer on the other. Its next flush
    // therefore runs only after the parent has changed the permissions.
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) return 80;
    pid_t child = fork();
    if (child < 0) return 81;
    if (child == 0) {
        // Root passes permission checks whatever the file mode says, so the scenario would prove
        // nothing. Code 90 tells the caller to skip the test when the rights cannot be dropped.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(90);
        auto unlock = [&] {
            char go = 0;
            return write(up[1], "r", 1) == 1 && read(down[0], &go, 1) == 1;
        };
        // _exit ends the child here, without the static destructors and exit handlers it inherited
        // from the test program.
        _exit(scenario(file, unlock));
    }
    char ready = 0;
    if (read(up[0], &ready, 1) == 1) {
        // The file and the log files a reader left beside it (they take the file's mode).
        for (const std::string& name : folder.Entries("settings.db"))
            std::filesystem::permissions(folder.File(name), std::filesystem::perms::all);
        (void)!write(down[1], "g", 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {up[0], up[1], down[0], down[1]}) close(fd);
    // 99 stands for a child that did not exit by itself, for example one ended by a signal; the
    // scenarios return small step numbers.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// The store is closed before returning. The tests fork after this call, and an SQLite connection
// must not be carried into a child process.
void StoreMoney(const std::string& file, int money) {
    KeyValueStore store;
    store.Open(file);
    store.SetInt("money", money);
    store.Close();
}

TEST_F(KeyValueStoreTest, ReadOnlyFileFlushFailsKeepsItsSetsAndTheRetrySucceedsOnceWritable) {
    StoreMoney(file, 100);
    using std::filesystem::perms;
    // Reading is allowed from the start, so the store knows the old value of 100 before its first
    // write fails.
    const int failedStep = InRestrictedChild(folder, perms::owner_read | perms::group_read | perms::others_read,
                                             [](const std::string& path, auto unlock) {
        KeyValueStore store;
        store.Open(path);
        if (store.GetInt("money") != 100) return 1;  // what the file holds still reads
        store.SetInt("money", 300);
        if (store.Flush()) return 2;  // a failed write never reports success
        if (store.pendingCount() != 1) return 3;
        if (!unlock()) return 4;
        if (!store.Flush()) return 5;  // the retry, now that the file can be written
        return store.pendingCount() == 0 ? 0 : 6;
    });
    if (failedStep == 90) GTEST_SKIP() << "cannot drop root to make the file unwritable";
    EXPECT_EQ(failedStep, 0) << "failed step in the child";
    EXPECT_EQ(ReadCommitted(file, "money"), "300");
    EXPECT_TRUE(folder.Entries("settings.db.kept-").empty()) << "its values were read: no copy needed";
}

TEST_F(KeyValueStoreTest, InAReadOnlyFolderTheProgressIsStillReadAndTheFileNeverMovedAside) {
    StoreMoney(file, 4200);
    const std::string before = ReadBytes(file);
    // The folder takes no new files (the write-ahead log's index cannot be made there).
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                    std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The file itself may be written by anyone.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_read | std::filesystem::perms::others_write);
    // The parent has no store open at this point, so parent and child do not share a database
    // connection.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(90);
        LogCapture log;
        KeyValueStore store;
        store.Open(file);
        if (store.GetInt("money") != 4200) _exit(1);  // the saved progress is not ignored
        // Counted right after opening: the player is told that nothing will be saved before any
        // set is made.
        if (log.Count("cannot be saved") != 1) _exit(2);
        store.SetInt("money", 10);
        if (store.Flush()) _exit(3);  // never claims to have saved
        // The new value counts for the running game and stays pending, although the file cannot
        // take it.
        if (store.GetInt("money") != 10 || store.pendingCount() != 1) _exit(4);
        if (log.Count("cannot be saved") != 1) _exit(5);  // said once, not at every retry
        store.Close();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Needed before the checks below, and so that the folder can be cleaned up: nothing can be
    // removed from a folder without write permission.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const int failedStep = WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    if (failedStep == 90) GTEST_SKIP() << "cannot drop root to make the folder read-only";
    EXPECT_EQ(failedStep, 0) << "failed step in the child";
    EXPECT_TRUE(folder.Entries("settings.db.corrupt-").empty()) << "a readable file is never moved aside";
    // The same bytes as before, so neither opening, the failed flush nor closing touched the file.
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(ReadCommitted(file, "money"), "4200");
}

// Here the old values could not be read at all, so the game never saw the 5000. Once writing
// works, saving 100 would wipe it out, which is why a copy has to be made first. A read-only file
// needs none, because its values were loaded.
TEST_F(KeyValueStoreTest, FileUnreadableAtStartIsCopiedBeforeALaterFlushReplacesItsValues) {
    StoreMoney(file, 5000);
    const int failedStep = InRestrictedChild(folder, std::filesystem::perms::none,
                                             [](const std::string& path, auto unlock) {
        KeyValueStore store;
        // Open must report failure, yet the object stays usable: the sets and the retry below go
        // through the same store.
        if (store.Open(path)) return 1;
        store.SetInt("money", 100);  // the game ran on defaults
        if (store.Flush()) return 2;
        if (!unlock()) return 3;
        return store.Flush() ? 0 : 4;
    });
    if (failedStep == 90) GTEST_SKIP() << "cannot drop root to make the file unreadable";
    ASSERT_EQ(failedStep, 0) << "failed step in the child";
    EXPECT_EQ(ReadCommitted(file, "money"), "100");
    auto kept = folder.Entries("settings.db.kept-");
    ASSERT_EQ(kept.size(), 1u);
    // The main file now has the 100 the game saved, and the copy still has the 5000 from before.
    EXPECT_EQ(ReadCommitted(folder.File(kept.front()), "money"), "5000");
}

// Opening succeeds, since running from memory is allowed, but Flush still returns false and the
// set stays pending. A caller can therefore rely on the result of Flush alone to know whether
// anything was saved.
TEST_F(KeyValueStoreTest, StoreWithoutAFileWorksInMemoryAndNeverClaimsToBeSaved) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(""));
    store.SetInt("money", 5);
    EXPECT_EQ(store.GetInt("money"), 5);
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.pendingCount(), 1u);
    EXPECT_TRUE(log.Contains("memory only"));
}

TEST_F(KeyValueStoreTest, FileInAFolderThatDoesNotExistFailsToOpenButTheGameRunsOn) {
    KeyValueStore store;
    LogCapture log;
    EXPECT_FALSE(store.Open(folder.File("no/such/folder/settings.db")));
    EXPECT_TRUE(log.Contains("cannot open"));
    store.SetInt("money", 5);
    EXPECT_EQ(store.GetInt("money"), 5);
    // Each retry fails in the same way, and the single set must neither be dropped nor counted
    // again.
    for (int retry = 0; retry < 10; ++retry) EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.pendingCount(), 1u);
    // The first failure is said, the retries after every change are not.
    EXPECT_EQ(log.Count("stored settings"), 1);

    // The same store recovers without being opened again: its next flush makes the file, writes
    // the waiting set and reports the recovery once.
    std::filesystem::create_directories(folder.File("no/such/folder"));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(log.Count("can be written again"), 1);
    EXPECT_EQ(ReadCommitted(folder.File("no/such/folder/settings.db"), "money"), "5");
}

TEST_F(KeyValueStoreTest, AWritePastTheFileSizeLimitFailsTheFlushInsteadOfEndingTheGame) {
    StoreMoney(file, 100);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of this signal ends the process. Restoring it stops a setting
        // inherited from the parent from hiding a store that does not deal with the signal itself.
        std::signal(SIGXFSZ, SIG_DFL);  // as a fresh process has it
        KeyValueStore store;
        if (!store.Open(file)) _exit(1);
        // Set after opening, so only the flush meets the limit of 65,536 bytes. The value below is
        // 1,048,576 bytes, sixteen times as much.
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(90);
        store.SetString("_data", std::string(1 << 20, 'x'));
        if (store.Flush()) _exit(2);  // cannot have fitted
        if (store.pendingCount() != 1) _exit(3);
        // The earlier value must still be readable in the running game after the failed write.
        _exit(store.GetInt("money") == 100 ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Checked first because an exit status means something only for a child that exited by itself.
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 90) GTEST_SKIP() << "cannot lower the file-size limit";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed step in the child";
    EXPECT_EQ(ReadCommitted(file, "money"), "100") << "the last flushed state is intact";
}

TEST_F(KeyValueStoreTest, ValuesOfOtherKindsInTheFileAreReadAsNumbersOrTexts) {
    // The value column has no declared type, so SQLite keeps each value in the kind it was
    // inserted as: 3.0 stays a floating-point number and the blobs stay blobs.
    DatabaseOf(file,
               "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
               "INSERT INTO kv VALUES('blob', CAST('{\"level\":7}' AS BLOB)), ('binary', x'00ff10'),"
               "('whole', 3.0), ('fraction', 2.5), ('huge', 1e300), ('nothing', NULL);");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetString("blob"), "{\"level\":7}");
    // The length is given because the first byte is a nul, which would end a plain C string at
    // once.
    EXPECT_EQ(store.GetString("binary"), std::string("\x00\xff\x10", 3));
    // 3.0 has no fraction and counts as the number 3, while 2.5 and 1e300 cannot be an int and are
    // read as text. A NULL counts as no entry at all.
    EXPECT_TRUE(store.HasInt("whole"));
    EXPECT_EQ(store.GetInt("whole"), 3);
    EXPECT_EQ(store.GetString("fraction"), "2.5");
    EXPECT_EQ(store.GetString("huge"), "1.0000000000000001e+300");
    EXPECT_FALSE(store.HasKey("nothing"));
    EXPECT_EQ(store.pendingCount(), 0u) << "read, not rewritten";
}

TEST(KeyValueStoreFile, ChosenFromTheOptionThenTheEnvironmentThenTheUserFolder) {
    const char* saved = std::getenv("GAME_DATA_FILE");
    // The text is copied because changing the environment may invalidate the pointer getenv gave.
    // After that the pointer serves only to tell whether the variable was set.
    std::string savedValue = saved ? saved : "";
    setenv("GAME_DATA_FILE", "/tmp/from-env.db", 1);
    EXPECT_EQ(KeyValueStore::DefaultFile("/tmp/from-option.db"), "/tmp/from-option.db");
    EXPECT_EQ(KeyValueStore::DefaultFile(""), "/tmp/from-env.db");
    setenv("GAME_DATA_FILE", "", 1);
    TempFolder home;
    const char* savedHome = std::getenv("XDG_DATA_HOME");
    std::string savedHomeValue = savedHome ? savedHome : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const std::string fallback = KeyValueStore::DefaultFile("");
    EXPECT_EQ(fallback, (home.path() / "Studio" / "DownhillRush" / "settings.db").string());
    // A variable that did not exist before is removed rather than left empty, so later tests find
    // the environment as it was.
    if (savedHome) setenv("XDG_DATA_HOME", savedHomeValue.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (saved) setenv("GAME_DATA_FILE", savedValue.c_str(), 1); else unsetenv("GAME_DATA_FILE");
}

}  // namespace

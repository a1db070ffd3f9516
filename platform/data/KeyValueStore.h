#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

/// Stored settings: whole numbers and texts by key, kept in one SQLite file.
///
/// Every value lives in memory; a set only changes memory and marks the key
/// pending. `Flush` writes all pending keys in one transaction, so a crash or a
/// power cut at any moment leaves the file holding the last flushed state.
///
/// Opening a file that is not a readable store moves it aside (kept as
/// "<file>.corrupt-<timestamp>") and starts a fresh one. A flush that fails
/// (read-only file, full disk) logs why, keeps every pending key and returns
/// false; the next flush tries again, reopening the file first when it could
/// not be written.
///
/// A file that can be read but not written here (a read-only folder refuses the
/// write-ahead log's files) is read through a read-only connection and never moved
/// aside; changes then stay in memory, each flush failing and trying again.
///
/// A key holds either a number or a text: reading it as the other kind gives the
/// default, as a missing key does. Values of other kinds in the file are read as one
/// of these: a blob as the text of its bytes, a real as its whole number when it is
/// one, else as its text. A failure to open or write the file is logged once, and
/// so is the recovery; the retries in between are quiet.
///
/// A file whose "kv" is not a plain table (a view), or that carries triggers, is not
/// one the game made: it is moved aside like any unreadable file.
class KeyValueStore {
public:
    KeyValueStore();
    /// Flushes what is pending, then closes.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Opens (or creates) the store file and reads every value into memory. An
    /// empty path gives a store that lives in memory only (every flush fails).
    /// False, with a log line, when no file could be opened or created; the store
    /// still works in memory and later flushes retry the file.
    bool Open(const std::string& path);
    /// Flushes what is pending and closes the file; the store is empty afterwards.
    /// False when the last flush failed (its sets are then lost with the store).
    bool Close();

    bool HasKey(std::string_view key) const;
    /// True when `key` holds a number.
    bool HasInt(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    /// The number under `key`, or `defaultValue` when the key is missing or holds a text.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The text under `key`, or `defaultValue` when the key is missing or holds a number.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Writes every pending set in one transaction. True when the file now holds
    /// all of them (also when nothing was pending and the file is open).
    bool Flush();

    /// Keys set since the last successful flush.
    size_t pendingCount() const { return pending_.size(); }
    const std::string& path() const { return path_; }
    /// True while a writable file is open.
    bool isFileOpen() const { return db_ != nullptr; }

    /// The file the game uses: `requested` when given, else the environment variable
    /// GAME_DATA_FILE, else "settings.db" in the user's data folder for the game.
    static std::string DefaultFile(const std::string& requested);

private:
    using Value = std::variant<int, std::string>;

    enum class Outcome;

    bool OpenConnection();
    Outcome Inspect(std::string& why);
    Outcome ReadAll(std::string& why);
    void CloseConnection();
    bool ReadWithoutWriting();
    void MoveAside();
    void KeepSnapshot();
    bool WritePending();
    /// Logs a failure to open or write the file, once until the file works again.
    void Failed(const std::string& line);
    /// Logs that the file works again after a failure was said.
    void Recovered();

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> pending_;
    /// The file's values were read into memory (or it started empty).
    bool fileRead_ = false;
    /// Keys whose value in the file differs from memory, seen by the last read.
    int differing_ = 0;
    /// "Can only be read" was said once; retried flushes do not repeat it.
    bool readOnlyLogged_ = false;
    /// A failure to open or write was said; retries stay quiet until one works.
    bool failureSaid_ = false;
};

#include "platform/data/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/base/Log.h"
#include "platform/data/JsonLimits.h"

namespace {

// One pending set: a new key, or a new value for a key the file has.
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// How long a flush waits for another connection's lock before it fails (and is retried later).
constexpr int kBusyTimeoutMs = 250;

/// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

bool IsUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) text += std::string(" (") + detail + ")";
    }
    return text;
}

bool Exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

/// A stored value as the store keeps it. Whole numbers are numbers; texts are texts; a
/// blob is read as the text of its bytes (a record some tool wrote as a blob is still
/// the record); a real that is a whole number in range is that number, any other real
/// the text of its shortest exact form. Nothing (NULL) gives no value.
std::optional<std::variant<int, std::string>> ReadValue(sqlite3_stmt* row, int column, const std::string& key) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 number = sqlite3_column_int64(row, column);
            if (number < INT_MIN || number > INT_MAX) {
                Log::Warning("stored settings: '" + json_limits::Shown(key) + "' holds " + std::to_string(number) +
                             ", out of range; reading it as the nearest whole number that fits");
                number = number < INT_MIN ? INT_MIN : INT_MAX;
            }
            return static_cast<int>(number);
        }
        case SQLITE_FLOAT: {
            const double number = sqlite3_column_double(row, column);
            if (std::isfinite(number) && number == std::trunc(number) && number >= INT_MIN && number <= INT_MAX)
                return static_cast<int>(number);
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", number);
            return std::string(text);
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // Text first: asking for a blob's text keeps its bytes as they are.
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, column)));
        }
        default: return std::nullopt;
    }
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Open(const std::string& path) {
    Close();
    path_ = path;
    // A write past the process's file-size limit would otherwise end the game with
    // SIGXFSZ; ignored, the write fails with EFBIG and the flush fails like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    if (path_.empty()) {
        Log::Info("stored settings: no file given, keeping them in memory only");
        return true;
    }
    return OpenConnection();
}

bool KeyValueStore::Close() {
    bool ok = pending_.empty() || Flush();
    if (!ok) Log::Error("stored settings: closing with " + std::to_string(pending_.size()) + " unsaved changes");
    CloseConnection();
    values_.clear();
    pending_.clear();
    path_.clear();
    fileRead_ = false;
    readOnlyLogged_ = false;
    failureSaid_ = false;
    return ok;
}

void KeyValueStore::CloseConnection() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

/// What opening found: a store we can use, a file that is not a store, or a file
/// we cannot get at (permissions, a locked or missing folder).
enum class KeyValueStore::Outcome { Usable, NotAStore, Unavailable };

namespace {

std::string Classified(sqlite3* db, int rc, bool& notAStore) {
    notAStore = IsUnreadable(rc);
    return Describe(db, rc);
}

}  // namespace

bool KeyValueStore::OpenConnection() {
    // Two attempts: the second runs on a fresh file after an unreadable one was moved aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Failed("stored settings: cannot open " + path_ + ": " + Describe(db_, rc));
            CloseConnection();
            return false;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        std::string why;
        const Outcome outcome = Inspect(why);
        const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
        if (outcome == Outcome::Usable && !fileRead_ && differing_ > 0 && !readOnly) {
            // The file could not be read when the game started, so the game ran on
            // defaults; what the file holds is kept before memory replaces it.
            KeepSnapshot();
        }
        if (outcome == Outcome::Usable) fileRead_ = true;
        if (outcome == Outcome::Usable && !readOnly) {
            Recovered();
            return true;
        }
        CloseConnection();
        if (outcome == Outcome::Usable) {
            Failed("stored settings: " + path_ + " is read-only; changes are kept until it can be written");
            return false;
        }
        if (outcome == Outcome::Unavailable) {
            // Often the folder refuses the log files a writer needs: the progress can still be read.
            if (ReadWithoutWriting()) return false;
            Failed("stored settings: cannot read " + path_ + ": " + why);
            return false;
        }
        if (attempt == 1) break;
        Log::Error("stored settings: " + path_ + " is not a readable store (" + why +
                   "); moving it aside and starting afresh");
        MoveAside();
        if (std::filesystem::exists(path_)) return false;  // could not move it: never overwrite it
        // Whatever memory holds must reach the fresh file.
        for (const auto& entry : values_) pending_.insert(entry.first);
    }
    Failed("stored settings: cannot start a fresh store at " + path_);
    return false;
}

KeyValueStore::Outcome KeyValueStore::Inspect(std::string& why) {
    bool notAStore = false;
    auto failed = [&](int rc) {
        why = Classified(db_, rc, notAStore);
        return notAStore ? Outcome::NotAStore : Outcome::Unavailable;
    };
    {
        // Finds a file that is not a database, or a damaged one, before anything is read.
        Statement check(db_, "PRAGMA quick_check");
        if (!check.ok()) return failed(check.prepareCode());
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failed(rc);
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
            why = std::string("integrity check: ") + (verdict ? reinterpret_cast<const char*>(verdict) : "no verdict");
            return Outcome::NotAStore;
        }
    }
    // Look before changing anything: a file that is some other program's database
    // must be kept exactly as it is.
    int schemaEntries = 0;
    bool hasTable = false;
    bool kvIsView = false;
    int triggers = 0;
    int rc = SQLITE_OK;
    {
        Statement tables(db_,
                         "SELECT count(*), count(CASE WHEN lower(name) = 'kv' AND type IN ('table', 'view') THEN 1 END), "
                         "count(CASE WHEN lower(name) = 'kv' AND type = 'view' THEN 1 END), "
                         "count(CASE WHEN type = 'trigger' THEN 1 END) FROM sqlite_schema");
        if (!tables.ok()) return failed(tables.prepareCode());
        rc = sqlite3_step(tables.get());
        if (rc != SQLITE_ROW) return failed(rc);
        schemaEntries = sqlite3_column_int(tables.get(), 0);
        hasTable = sqlite3_column_int(tables.get(), 1) > 0;
        kvIsView = sqlite3_column_int(tables.get(), 2) > 0;
        triggers = sqlite3_column_int(tables.get(), 3);
    }  // finished before the journal mode changes: that needs no open read
    if (!hasTable && schemaEntries > 0) {
        why = "it holds other tables and no settings";
        return Outcome::NotAStore;
    }
    if (hasTable) {
        // Read first: what can be read is carried over to a fresh file if this one is refused.
        const Outcome read = ReadAll(why);
        if (read != Outcome::Usable) return read;
        // The game writes plain rows only. A "kv" that is a view, triggers that would run
        // on its writes, or a table that cannot take them: not a file the game made.
        if (kvIsView) {
            why = "its \"kv\" is a view";
            return Outcome::NotAStore;
        }
        if (triggers > 0) {
            why = "it carries " + std::to_string(triggers) + " triggers";
            return Outcome::NotAStore;
        }
        Statement upsert(db_, kUpsert);
        if (!upsert.ok()) {
            why = "its \"kv\" cannot take the game's writes (" + Describe(db_, upsert.prepareCode()) + ")";
            return Outcome::NotAStore;
        }
    }
    if (sqlite3_db_readonly(db_, "main") == 1) return Outcome::Usable;

    // Write-ahead log with a full sync at each commit: a commit survives a power cut,
    // and a crash at any moment leaves the last commit readable.
    if (!Exec(db_, "PRAGMA journal_mode=WAL", rc))
        Log::Warning("stored settings: cannot switch to the write-ahead log: " + Describe(db_, rc));
    Exec(db_, "PRAGMA synchronous=FULL", rc);
    if (!hasTable && !Exec(db_, "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID", rc)) return failed(rc);
    return Outcome::Usable;
}

KeyValueStore::Outcome KeyValueStore::ReadAll(std::string& why) {
    differing_ = 0;
    Statement select(db_, "SELECT key, value FROM kv");
    if (!select.ok()) {
        // A table of that name without our two columns: some other program's database.
        bool notAStore = false;
        why = Classified(db_, select.prepareCode(), notAStore);
        return notAStore || (select.prepareCode() & 0xff) == SQLITE_ERROR ? Outcome::NotAStore : Outcome::Unavailable;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        if (sqlite3_column_type(row, 0) == SQLITE_NULL) continue;
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        std::optional<Value> inFile = ReadValue(row, 1, key);
        // Memory is newer than the file (a reopen after a failed flush).
        if (auto known = values_.find(key); known != values_.end()) {
            if (!inFile || *inFile != known->second) ++differing_;
            continue;
        }
        if (inFile) {
            values_.insert_or_assign(std::move(key), std::move(*inFile));
        } else {
            // Left untouched in the file: the game never writes such values.
            Log::Warning("stored settings: '" + json_limits::Shown(key) + "' holds nothing; ignored");
        }
    }
    if (rc == SQLITE_DONE) return Outcome::Usable;
    bool notAStore = false;
    why = Classified(db_, rc, notAStore);
    return notAStore ? Outcome::NotAStore : Outcome::Unavailable;
}

namespace {
/// A file name as a SQLite URI path (the characters URIs give a meaning escaped).
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        switch (c) {
            case '%': out += "%25"; break;
            case '?': out += "%3f"; break;
            case '#': out += "%23"; break;
            default: out += c;
        }
    }
    return out;
}
}  // namespace

bool KeyValueStore::ReadWithoutWriting() {
    // A plain read-only open first; an immutable one when even that needs files the folder refuses.
    for (const char* how : {"?mode=ro", "?immutable=1"}) {
        const std::string uri = "file:" + UriPath(path_) + how;
        int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string why;
        const Outcome outcome = rc == SQLITE_OK ? Inspect(why) : Outcome::Unavailable;
        CloseConnection();
        // Whatever this finds, a file we could not write is never moved aside.
        if (outcome != Outcome::Usable) continue;
        fileRead_ = true;
        if (!readOnlyLogged_) {
            readOnlyLogged_ = true;
            Log::Error("stored settings: " + path_ + " can only be read here; the progress is read, but changes "
                       "cannot be saved until it can be written");
        }
        return true;
    }
    return false;
}

void KeyValueStore::MoveAside() {
    namespace fs = std::filesystem;
    std::string target = path_ + ".corrupt-" + Timestamp();
    for (int n = 2; fs::exists(target); ++n) target = path_ + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    std::error_code error;
    fs::rename(path_, target, error);
    if (error) {
        Log::Error("stored settings: cannot move " + path_ + " aside: " + error.message() +
                   "; leaving it as it is and keeping changes in memory");
        return;
    }
    // The log and index files belong to the damaged file; keep them beside it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix)) fs::rename(path_ + suffix, target + suffix, error);
    }
    Log::Error("stored settings: the unreadable file is kept as " + target);
}

void KeyValueStore::KeepSnapshot() {
    const std::string target = path_ + ".kept-" + Timestamp();
    Statement copy(db_, "VACUUM INTO ?1");
    int rc = copy.ok() ? sqlite3_bind_text(copy.get(), 1, target.c_str(), -1, SQLITE_TRANSIENT) : copy.prepareCode();
    if (rc == SQLITE_OK) rc = sqlite3_step(copy.get());
    if (rc == SQLITE_DONE)
        Log::Warning("stored settings: " + path_ + " could not be read at start; its values are kept as " + target);
    else
        Log::Error("stored settings: cannot keep a copy of " + path_ + ": " + Describe(db_, rc));
}

void KeyValueStore::Failed(const std::string& line) {
    // Flushes retry after every change: the first failure is said, the retries are not.
    if (failureSaid_) return;
    failureSaid_ = true;
    Log::Error(line + " (said once; retries stay quiet until the file can be written)");
}

void KeyValueStore::Recovered() {
    if (!failureSaid_) return;
    failureSaid_ = false;
    Log::Info("stored settings: " + path_ + " can be written again");
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool KeyValueStore::HasInt(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.emplace(key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    pending_.emplace(key);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* number = std::get_if<int>(&it->second);
    return number ? *number : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string(defaultValue);
}

bool KeyValueStore::Flush() {
    if (path_.empty()) {
        if (!pending_.empty())
            Log::Error("stored settings: no store file; " + std::to_string(pending_.size()) +
                       " changes stay in memory only");
        return false;
    }
    if (!db_ && !OpenConnection()) {
        Failed("stored settings: flush failed, " + std::to_string(pending_.size()) +
               " changes are kept for the next flush");
        return false;
    }
    if (pending_.empty()) return true;
    if (WritePending()) {
        pending_.clear();
        Recovered();
        return true;
    }
    // Reopened by the next flush: a file that became writable again is then picked up.
    CloseConnection();
    return false;
}

bool KeyValueStore::WritePending() {
    int rc = SQLITE_OK;
    auto fail = [&](const char* step) {
        Failed(std::string("stored settings: flush failed at ") + step + ": " + Describe(db_, rc) + "; " +
               std::to_string(pending_.size()) + " changes are kept for the next flush");
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!Exec(db_, "BEGIN IMMEDIATE", rc)) return fail("begin");
    {
        Statement upsert(db_, kUpsert);
        if (!upsert.ok()) {
            rc = upsert.prepareCode();
            return fail("prepare");
        }
        sqlite3_stmt* stmt = upsert.get();
        for (const std::string& key : pending_) {
            const Value& value = values_.at(key);
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (const int* number = std::get_if<int>(&value)) {
                sqlite3_bind_int(stmt, 2, *number);
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_DONE) return fail("write");
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
    if (!Exec(db_, "COMMIT", rc)) return fail("commit");
    return true;
}

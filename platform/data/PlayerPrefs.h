#pragma once

#include <string>
#include <string_view>

class KeyValueStore;

/// The running engine's stored settings, reached from anywhere in game code.
///
/// The host opens the store file once at start (`Open`) and closes it at the end
/// (`Close`, which flushes); a store still open when its engine shuts down closes
/// (flushing) with it. Until a file is open the calls work on a store kept in
/// memory only, whose `Save` fails. Each new engine starts with such a store.
class PlayerPrefs {
public:
    /// Closes (flushing) the current store and opens `file`. False, with a log line,
    /// when the file cannot be used; the settings then live in memory until a
    /// later `Save` manages to write the file.
    static bool Open(const std::string& file);
    /// Flushes and closes; later calls work on an empty in-memory store.
    static bool Close();
    static KeyValueStore& Store();

    static bool HasKey(std::string_view key);
    /// True when `key` holds a number.
    static bool HasInt(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    /// Writes every pending set to the file; false (and nothing is lost) when it fails.
    static bool Save();
};

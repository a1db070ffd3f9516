/*
 * Forwards each call to the KeyValueStore that is a part of the running engine, and keeps no state
 * of its own. The store is looked up afresh every time, so a file opened under one engine is not
 * open for the next, and settings follow whichever engine runs now.
 */
#include "platform/data/PlayerPrefs.h"

#include "platform/data/KeyValueStore.h"
#include "platform/scene/Engine.h"

// The running engine owns the store: one left open closes (flushing) with it.
KeyValueStore& PlayerPrefs::Store() { return Engine::Get().Part<KeyValueStore>(); }

bool PlayerPrefs::Open(const std::string& file) { return Store().Open(file); }
bool PlayerPrefs::Close() { return Store().Close(); }

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
bool PlayerPrefs::HasInt(std::string_view key) { return Store().HasInt(key); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::Save() { return Store().Flush(); }

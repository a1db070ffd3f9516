// Feeds arbitrary stored texts to the player-record reader and the start-up load.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/UserData.h"
#include "platform/base/Log.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/scene/Engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string problems;
    const UserData record = UserData::FromJson(text, &problems);
    // What the game writes reads back exactly and completely, whatever it came from.
    std::string again;
    if (!(UserData::FromJson(record.ToJson(), &again) == record) || !again.empty()) std::abort();

    // The load at start-up: an in-memory store, fresh for each input.
    Engine engine;
    PlayerPrefs::Open("");
    PlayerPrefs::SetString(UserData::kKey, text);
    const UserData loaded = UserData::Load();
    if (!(loaded == record)) std::abort();
    // Anything but a complete record in the game's own form is kept, never dropped.
    // (A record written before the later fields existed is in the game's own form too.)
    const bool exact = problems.empty() && (record.ToJson() == text || record.ToJson(false) == text);
    if (!text.empty() && !exact && PlayerPrefs::GetString(UserData::kUnreadableKey) != text) std::abort();
    if ((text.empty() || exact) && PlayerPrefs::HasKey(UserData::kUnreadableKey)) std::abort();
    return 0;
}

// Feeds arbitrary bytes to the stored-settings file: the store opens whatever it
// finds, keeps what it cannot read aside, and a flush after it reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"

namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("store-fuzz-" + std::to_string(::getpid()));
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    fs::create_directories(Folder());
    const std::string file = (Folder() / "settings.db").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        KeyValueStore store;
        store.Open(file);
        const int money = store.GetInt("money", 7);
        const std::string record = store.GetString("_data");
        store.SetInt("money", money);
        store.SetString("_data", record + "!");
        const bool saved = store.Flush();
        store.Close();
        if (saved) {
            // What a successful flush wrote is what the next run reads.
            KeyValueStore again;
            again.Open(file);
            if (again.GetString("_data") != record + "!" || again.GetInt("money", 7) != money) std::abort();
        }
    }
    // A file moved aside is kept byte for byte.
    const std::string original(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : fs::directory_iterator(Folder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.corrupt-", 0) != 0 || name.ends_with("-wal") || name.ends_with("-shm")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept != original) std::abort();
    }
    return 0;
}

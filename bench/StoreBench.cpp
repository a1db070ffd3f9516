// Cost of writing the player record: every change of a stored setting serialises
// the whole record and flushes the store (one transaction, synced to disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/UserData.h"
#include "platform/data/PlayerPrefs.h"
#include "services/PlayerPrefsExt.h"

namespace {

/// The stored settings on a file of their own for one benchmark, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "storebench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        PlayerPrefs::Open((folder_ / "settings.db").string());
    }
    ~BenchStore() {
        PlayerPrefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

void BM_SavePlayerRecord(benchmark::State& state) {
    BenchStore store;
    UserData data;
    for (auto _ : state) {
        ++data.money;
        data.Save();
    }
}
BENCHMARK(BM_SavePlayerRecord)->Unit(benchmark::kMillisecond);

// A shop purchase: twelve purchase flags written, then the record saved with them.
void BM_SavePurchaseFlagsAndRecord(benchmark::State& state) {
    BenchStore store;
    UserData data;
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i) {
            PlayerPrefsExt::SetBool("SaveSkinBought" + std::to_string(i), (data.money + i) % 2 == 0);
            PlayerPrefsExt::SetBool("SaveColorBought" + std::to_string(i), (data.money + i) % 3 == 0);
        }
        ++data.money;
        data.Save();
    }
}
BENCHMARK(BM_SavePurchaseFlagsAndRecord)->Unit(benchmark::kMillisecond);

void BM_ReadPlayerRecord(benchmark::State& state) {
    const std::string text = UserData().ToJson();
    for (auto _ : state) benchmark::DoNotOptimize(UserData::FromJson(text));
}
BENCHMARK(BM_ReadPlayerRecord);

}  // namespace

BENCHMARK_MAIN();

// Preferences store costs: a committed write to a file database (target: median under 30 us)
// and a read from the in-memory copy (target: under 1 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/data_dir.h"
#include "engine/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir()
        : path_(fs::temp_directory_path() / ("trailpark_bench_prefs_" + std::to_string(getpid()))) {
        fs::remove_all(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A store holding a save of realistic size: a few dozen levels and vehicles.
void FillLikeASave(engine::PrefsStore& store) {
    for (int level = 1; level <= 40; ++level) {
        store.SetInt("LevelBest" + std::to_string(level) + "OffMode1", level * 100);
        store.SetInt("CurrentLevelStar" + std::to_string(level) + "OfMode1", 3);
        store.SetString("IsLevelUnlock" + std::to_string(level) + "OfMode1", "true");
    }
    for (int vehicle = 1; vehicle <= 10; ++vehicle) {
        store.SetString("IsVehicleUnlock" + std::to_string(vehicle) + "OfMode1", "true");
    }
}

void BM_PrefsSetIntToFile(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PrefsStore::Open(dir.Path() / engine::kPrefsFileName);
    FillLikeASave(*store);
    // The loop time is a mean that includes the occasional checkpoint (which syncs the file);
    // the per-write median and 99th percentile are reported as counters.
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int coins = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->SetInt("Coins", ++coins);
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetIntToFile);

void BM_PrefsGetIntFromCache(benchmark::State& state) {
    TempDir dir;
    auto store = engine::PrefsStore::Open(dir.Path() / engine::kPrefsFileName);
    FillLikeASave(*store);
    store->SetInt("Coins", 250);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt("Coins"));
    }
}
BENCHMARK(BM_PrefsGetIntFromCache);

void BM_PrefsGetStringComposedKey(benchmark::State& state) {
    auto store = engine::PrefsStore::OpenInMemory();
    FillLikeASave(*store);
    int level = 0;
    for (auto _ : state) {
        level = level % 40 + 1;
        benchmark::DoNotOptimize(
            store->GetString("IsLevelUnlock" + std::to_string(level) + "OfMode1") == "true");
    }
}
BENCHMARK(BM_PrefsGetStringComposedKey);

}  // namespace

BENCHMARK_MAIN();

// Frame cost of store writes while another connection holds the write lock: worst and median write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace {

// Opens a store in a scratch folder, takes an exclusive transaction on the same file through a
// second connection, and times each setInteger made while that lock stands. The number of waiting
// writes is read before the lock goes, and flushPending must then succeed or the run is reported
// as failed. Each time goes to the benchmark as manual time and into a list that yields the worst
// and median counters.
void storeWriteUnderLock(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot create a scratch folder");
        return;
    }
    const std::string path = dir + "/store.db";
    auto store = engine::Store::open(path);
    store->setInteger("VelmoraCurrentLevel", 1);
    sqlite3* holder = nullptr;
    if (sqlite3_open(path.c_str(), &holder) != SQLITE_OK ||
        sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot hold the lock");
        return;
    }

    std::vector<double> millis;
    millis.reserve(static_cast<std::size_t>(state.max_iterations));
    char key[64];
    int i = 0;
    for (auto _ : state) {
        // The keys of a finished game, so the waiting set grows to its real size.
        std::snprintf(key, sizeof key, "VelmoraScore%03d", 1 + i % 350);
        auto start = std::chrono::steady_clock::now();
        // The value is i after the increment, so a key that comes round again gets a new value:
        // VelmoraScore001 is given 1 first and 351 on write 351.
        bool ok = store->setInteger(key, ++i);
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        millis.push_back(seconds * 1e3);
    }
    std::size_t waiting = store->pendingCount();
    // The lock has to go before flushPending, which would otherwise meet it too.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    bool saved = store->flushPending();

    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) {
        state.counters["worst_ms"] = millis.back();
        // For an even count this is the upper middle: index 500 of 1000.
        state.counters["median_ms"] = millis[millis.size() / 2];
    }
    state.counters["waiting"] = static_cast<double>(waiting);
    if (!saved) state.SkipWithError("the waiting writes were not saved once the lock was gone");
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(storeWriteUnderLock)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

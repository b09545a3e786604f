// Latency of one store write: committed (median, 99th percentile), and under another connection's lock
// (worst).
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

// A scratch folder, removed with the object; empty when it cannot be made.
struct ScratchFolder {
    std::string path = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    ScratchFolder() {
        if (!mkdtemp(path.data())) path.clear();
    }
    ~ScratchFolder() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

// A store the size of a finished game: four keys for each of 350 levels.
std::unique_ptr<engine::Store> filledStore(const std::string& path) {
    auto store = engine::Store::open(path);
    char key[64];
    for (int level = 1; level <= 350; ++level) {
        for (const char* pattern : {"VelmoraXing%03dCurrent", "VelmoraScore%03d", "VelmoraBestScore%03d",
                                    "VelmoraScoreOverCount%03d"}) {
            std::snprintf(key, sizeof key, pattern, level);
            store->setInteger(key, level);
        }
    }
    return store;
}

// Times each write of the benchmark loop, over the score keys of a
// finished game; returns the times in seconds, sorted.
std::vector<double> timeEachWrite(benchmark::State& state, engine::Store& store) {
    std::vector<double> seconds;
    seconds.reserve(static_cast<std::size_t>(state.max_iterations));
    char key[64];
    int i = 0;
    for (auto _ : state) {
        std::snprintf(key, sizeof key, "VelmoraScore%03d", 1 + i % 350);
        auto start = std::chrono::steady_clock::now();
        bool ok = store.setInteger(key, ++i);
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        double s = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(s);
        seconds.push_back(s);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds;
}

void storeWrite(benchmark::State& state) {
    ScratchFolder dir;
    if (dir.path.empty()) {
        state.SkipWithError("cannot create a scratch folder");
        return;
    }
    auto store = filledStore(dir.path + "/store.db");
    std::vector<double> s = timeEachWrite(state, *store);
    if (!s.empty()) {
        state.counters["median_us"] = s[s.size() / 2] * 1e6;
        state.counters["p99_us"] = s[std::min(s.size() - 1, s.size() * 99 / 100)] * 1e6;
    }
}

// Every write finds the lock taken: worst_ms is what one frame can lose to
// the store (the goal is well under 16 ms).
void storeWriteUnderLock(benchmark::State& state) {
    ScratchFolder dir;
    if (dir.path.empty()) {
        state.SkipWithError("cannot create a scratch folder");
        return;
    }
    const std::string path = dir.path + "/store.db";
    auto store = filledStore(path);
    sqlite3* holder = nullptr;
    if (sqlite3_open(path.c_str(), &holder) != SQLITE_OK ||
        sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(holder);
        state.SkipWithError("cannot hold the lock");
        return;
    }
    std::vector<double> s = timeEachWrite(state, *store);
    const std::size_t waiting = store->pendingCount();
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    if (!store->flushPending())
        state.SkipWithError("the waiting writes were not saved once the lock was gone");
    if (!s.empty()) {
        state.counters["worst_ms"] = s.back() * 1e3;
        state.counters["median_ms"] = s[s.size() / 2] * 1e3;
    }
    state.counters["waiting"] = static_cast<double>(waiting);
}

}  // namespace

BENCHMARK(storeWrite)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(storeWriteUnderLock)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

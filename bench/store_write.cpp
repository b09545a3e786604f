// Latency of one committed store write: median and 99th percentile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace {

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

void storeWrite(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot create a scratch folder");
        return;
    }
    auto store = filledStore(dir + "/store.db");
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    char key[64];
    int i = 0;
    for (auto _ : state) {
        std::snprintf(key, sizeof key, "VelmoraScore%03d", 1 + i % 350);
        auto start = std::chrono::steady_clock::now();
        bool ok = store->setInteger(key, ++i);
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(storeWrite)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

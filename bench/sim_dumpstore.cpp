// Time of the simulator dump's store section by store size (it must grow linearly).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/store/Store.h"
#include "tools/sim/SimDump.h"

namespace {

void dumpStoreSection(benchmark::State& state) {
    auto store = engine::Store::openInMemory();
    const int keys = static_cast<int>(state.range(0));
    char key[64];
    for (int i = 0; i < keys; ++i) {
        std::snprintf(key, sizeof key, "VelmoraScore%07d", i);
        store->setInteger(key, i);
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = velmora::sim::dumpStore(*store).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["keys"] = keys;
    // Keys per second stays flat across sizes when the section is linear.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * keys);
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(dumpStoreSection)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// Plays per second per core of the level bot: whole plays, set-up to result, in one process.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "tools/sim/SimBot.h"
#include "tools/sim/SimOptions.h"

namespace {

// One level of each chapter and of its common mechanics: colours, ice, mao
// pieces, monsters, a tall board, a timed level.
constexpr int kLevels[] = {5, 10, 35, 97, 150, 200, 304, 342};

void playLevels(benchmark::State& state, velmora::sim::Policy policy) {
    engine::setLogSink([](const std::string&) {});
    velmora::sim::SimOptions options;
    options.bot.policy = policy;
    int play = 0;
    for (auto _ : state)
        for (int level : kLevels) benchmark::DoNotOptimize(velmora::sim::playLevelOnce(options, level, play++));
    const auto plays = static_cast<double>(state.iterations()) * (sizeof kLevels / sizeof kLevels[0]);
    // One thread: plays per second is plays per second per core.
    state.counters["plays_per_s_per_core"] = benchmark::Counter(plays, benchmark::Counter::kIsRate);
    // 350 levels x 100 plays shared by two cores.
    state.counters["full_run_s_on_2_cores"] =
        benchmark::Counter(plays / (350.0 * 100 / 2), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::setLogSink(nullptr);
}

void targetPolicy(benchmark::State& state) {
    playLevels(state, velmora::sim::Policy::Target);
}
void randomPolicy(benchmark::State& state) {
    playLevels(state, velmora::sim::Policy::Random);
}

}  // namespace

BENCHMARK(targetPolicy)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(randomPolicy)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();

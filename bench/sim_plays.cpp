// Plays per second per core of the level bot: whole plays, set-up to result, in one process.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "tools/sim/SimBot.h"
#include "tools/sim/SimOptions.h"

namespace {

// Every tenth level (5, 15, ... 345): an even sample of all chapters and
// mechanics, so the projected full run matches the real one.
constexpr int kLevelStep = 10;
constexpr int kSampledLevels = 350 / kLevelStep;

void playLevels(benchmark::State& state, velmora::sim::Policy policy) {
    // As in the bot's workers.
    engine::setLogEnabled(false);
    velmora::sim::SimOptions options;
    options.bot.policy = policy;
    int play = 0;
    for (auto _ : state)
        for (int k = 0; k < kSampledLevels; ++k)
            benchmark::DoNotOptimize(
                velmora::sim::playLevelOnce(options, kLevelStep / 2 + k * kLevelStep, play++));
    const auto plays = static_cast<double>(state.iterations()) * kSampledLevels;
    // One thread: plays per second is plays per second per core.
    state.counters["plays_per_s_per_core"] = benchmark::Counter(plays, benchmark::Counter::kIsRate);
    // 350 levels x 100 plays shared by two cores.
    state.counters["full_run_s_on_2_cores"] = benchmark::Counter(
        plays / (350.0 * 100 / 2), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::setLogEnabled(true);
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

// Costs of the board settling: the possible-chain check on a full window, and engine frames of a busy refill.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/game/FullBoard.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "game/GameScene_Jelly.h"
#include "tools/sim/SimDrag.h"

namespace {

// A score target out of reach, so no turn wins the level.
const char* const kConfig = "1[25#4|0:99999999]500";

void BM_TestHaveLinkFullWindowNoChain(benchmark::State& state) {
    bench::FullBoard b(kConfig);
    GameScene_Jelly* g = b.game;
    if (!g) {
        state.SkipWithError("the board did not set up");
        return;
    }
    // No two neighbours share a colour; the pieces leave the grid so the
    // reshuffle that follows a failed check finds nothing to move.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            g->FruitMap[x][y] = 1 + x % 2 + 2 * (y % 2);
            g->ModeMap[x][y] = nullptr;
        }
    g->blFillDone = false;
    for (auto _ : state) {
        g->NoLinkCount = 0;
        benchmark::DoNotOptimize(g->Test_HaveLink());
    }
}
BENCHMARK(BM_TestHaveLinkFullWindowNoChain);

// One iteration is one engine frame while the board moves; whenever it has
// settled, the whole window is emptied (as a colour prop clearing it would)
// and a refill pass starts, so every column refills from the top.
void settleFrames(benchmark::State& state, bool draw) {
    bench::FullBoard b(kConfig);
    GameScene_Jelly* g = b.game;
    if (!g) {
        state.SkipWithError("the board did not set up");
        return;
    }
    engine::RenderQueue queue;
    int64_t passes = 0;
    for (auto _ : state) {
        if (g->DownCount == 0 && g->ActionCount == 0) {
            state.PauseTiming();
            for (int x = g->MinCol; x <= g->MaxCol; ++x)
                for (int y = g->MinRow; y <= g->MaxRow; ++y)
                    if (JellyMode* p = g->ModeMap[x][y]) {
                        p->removeFromParent();
                        g->ModeMap[x][y] = nullptr;
                        g->FruitMap[x][y] = -1;
                    }
            g->blGuaiWuDone = false;
            ++passes;
            state.ResumeTiming();
            g->TianKongHang_Jelly();
        }
        b.session.step(1);
        if (draw) engine::Director::getInstance().drawScene(queue);
    }
    state.counters["passes"] = static_cast<double>(passes);
}

void BM_BusyRefillFrame(benchmark::State& state) {
    settleFrames(state, false);
}
BENCHMARK(BM_BusyRefillFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyRefillFrameWithDraw(benchmark::State& state) {
    settleFrames(state, true);
}
BENCHMARK(BM_BusyRefillFrameWithDraw)->Unit(benchmark::kMicrosecond);

// One iteration is one engine frame of a whole turn: the window is painted
// one colour with a colour prop in its bottom row, a chain of three through
// the prop is played through the touch handlers, and the prop clears every
// piece of the window, which then falls and refills from the top. Painting
// and the drag itself are not timed; the clears, effects, falls and the end
// of the turn are.
void BM_ColourPropTurnFrame(benchmark::State& state) {
    bench::FullBoard b(kConfig);
    GameScene_Jelly* g = b.game;
    if (!g) {
        state.SkipWithError("the board did not set up");
        return;
    }
    int64_t turns = 0;
    for (auto _ : state) {
        if (velmora::sim::boardSettled(*g)) {
            state.PauseTiming();
            for (int x = g->MinCol; x <= g->MaxCol; ++x)
                for (int y = g->MinRow; y <= g->MaxRow; ++y)
                    if (JellyMode* p = g->ModeMap[x][y]) {
                        p->Type = FT_Fruit1;
                        p->SetDaoJuDan(x == g->MinCol + 1 && y == g->MinRow ? DJ_TongSe : DJ_None);
                        g->FruitMap[x][y] = FT_Fruit1;
                    }
            // The budget never runs out and no mao piece is asked for.
            g->MoveCount = 25;
            g->TurnCount = 0;
            velmora::sim::sendDrag(
                b.session, {{g->MinCol, g->MinRow}, {g->MinCol + 1, g->MinRow}, {g->MinCol + 2, g->MinRow}},
                false);
            ++turns;
            state.ResumeTiming();
        }
        b.session.step(1);
    }
    state.counters["turns"] = static_cast<double>(turns);
    state.counters["frames/turn"] =
        turns ? static_cast<double>(state.iterations()) / static_cast<double>(turns) : 0;
}
BENCHMARK(BM_ColourPropTurnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

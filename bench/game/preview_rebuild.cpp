// One rebuild of the chain preview on a full 9 x 9 window, a colour prop setting off props all over it.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game/FullBoard.h"
#include "engine/base/AutoreleasePool.h"
#include "game/GameScene_Jelly.h"

namespace {

// Every piece colour 1; a line or area prop on every third piece off the chain,
// a colour prop in the chain (0, 0) (1, 0).
void arrange(GameScene_Jelly& g) {
    const FruitDJ_Jelly props[] = {DJ_Heng, DJ_Shu, DJ_ZhouWei};
    int n = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            JellyMode* p = g.ModeMap[x][y];
            p->Type = FT_Fruit1;
            if (y > 0 && ++n % 3 == 0) p->SetDaoJu_Jelly(props[(n / 3) % 3], true, nullptr);
        }
    g.ModeMap[1][0]->SetDaoJu_Jelly(DJ_TongSe, true, nullptr);
    g.vecSelFruits.clear();
    for (int x = 0; x < 2; ++x) g.vecSelFruits.pushBack(g.ModeMap[x][0]);
}

// Arg 0: the same chain again (nothing changes); 1: a plain piece joins and
// leaves in turn (one move each way); 2: the colour prop joins and leaves in
// turn, so the whole reach appears and goes every time. The freeing of what
// a rebuild drops (the end of a frame) is counted in.
void BM_DrawSelectDJ_FullWindowColourChain(benchmark::State& state) {
    bench::FullBoard board("1[25#5|1:10]500");
    GameScene_Jelly* g = board.game;
    if (!g) {
        state.SkipWithError("no game layer");
        return;
    }
    arrange(*g);
    const int mode = static_cast<int>(state.range(0));
    g->DrawSelectDJ();
    state.counters["reached"] = static_cast<double>(g->vecDJFruits.size());
    state.counters["previews"] = static_cast<double>(g->vecNewDaoJu.size());
    bool longer = false;
    for (auto _ : state) {
        if (mode == 1) {
            if (longer)
                g->vecSelFruits.popBack();
            else
                g->vecSelFruits.pushBack(g->ModeMap[3][0]);
        } else if (mode == 2) {
            if (longer)
                g->vecSelFruits.pushBack(g->ModeMap[1][0]);
            else
                g->vecSelFruits.popBack();
        }
        longer = !longer;
        g->DrawSelectDJ();
        engine::AutoreleasePool::current().drain();
        benchmark::DoNotOptimize(g->vecDJFruits.size());
    }
}
BENCHMARK(BM_DrawSelectDJ_FullWindowColourChain)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

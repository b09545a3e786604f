// Costs of the board settling: the possible-chain check on a full window, and engine frames of a busy refill.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/TmxMap.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelSource.h"
#include "tools/sim/SimSession.h"

namespace {

// A 9 x 9 board of plain fruit cells without fences.
class FullBoard : public LevelSource {
public:
    bool hasLevel(int) const override { return true; }
    std::string configRow(int) const override { return "1[25#4|1:10]500"; }
    std::string tileRow(int) const override {
        std::string row;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                row += (row.empty() ? "" : "^") + std::to_string(x) + "#" + std::to_string(y) + "#2";
        return row;
    }
    std::unique_ptr<engine::TmxMap> loadMap(int) const override {
        std::string csv;
        for (int i = 0; i < 9 * 27; ++i) csv += i ? ",0" : "0";
        std::string layers;
        for (const char* name : {"heng", "shu"})
            layers += std::string("<layer name=\"") + name +
                      "\" width=\"9\" height=\"27\"><data encoding=\"csv\">" + csv + "</data></layer>";
        std::string error;
        return engine::TmxMap::parse(
            "<?xml version=\"1.0\"?><map version=\"1.10\" orientation=\"orthogonal\" "
            "width=\"9\" height=\"27\" tilewidth=\"32\" tileheight=\"32\">" +
                layers + "</map>",
            &error);
    }
};

// A session on the full board with play released and logging off.
struct Board {
    FullBoard levels;
    velmora::sim::SimSession session;
    GameScene_Jelly* game = nullptr;

    Board() {
        engine::setLogEnabled(false);
        LevelSource::setCurrent(&levels);
        std::string error;
        if (session.start(velmora::sim::SimOptions{}, 1, error)) {
            session.advanceUntilPlay();
            game = session.game();
        }
    }
    ~Board() {
        LevelSource::setCurrent(nullptr);
        engine::setLogEnabled(true);
    }
};

void BM_TestHaveLinkFullWindowNoChain(benchmark::State& state) {
    Board b;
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
    Board b;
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

}  // namespace

BENCHMARK_MAIN();

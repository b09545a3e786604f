// One rebuild of the chain preview on a full 9 x 9 window, a colour prop setting off props all over it.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameApplication.h"
#include "app/GameStore.h"
#include "app/Tarn_AdSDK.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TmxMap.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelSource.h"

namespace {

// One level: 9 x 9 fruit cells, no map.
class FullBoard : public LevelSource {
public:
    bool hasLevel(int) const override { return true; }
    std::string configRow(int) const override { return "1[25#5|1:10]500"; }
    std::string tileRow(int) const override {
        std::string row;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                row += (row.empty() ? "" : "^") + std::to_string(x) + "#" + std::to_string(y) + "#2";
        return row;
    }
    std::unique_ptr<engine::TmxMap> loadMap(int) const override { return nullptr; }
};

// A headless world with the level set up and in play.
GameScene_Jelly* setUpBoard(std::shared_ptr<engine::ManualClock>& clock) {
    static FullBoard board;
    engine::setLogSink([](const std::string&) {});
    engine::MainQueue::instance().clear();
    engine::Director::reset();
    clock = std::make_shared<engine::ManualClock>(1);
    auto& director = engine::Director::getInstance();
    director.setClock(clock);
    director.setView(engine::View::create("Velmora", engine::Size(480, 800)));
    engine::FileUtils::reset();
    engine::FileUtils::instance().setAssetRoot(VELMORA_ASSET_ROOT);
    for (const std::string& path : GameApplication::searchPaths())
        engine::FileUtils::instance().addSearchPath(path);
    engine::Store::setShared(nullptr);
    engine::Audio::instance().setBackend(std::make_unique<engine::SilentAudioBackend>());
    Tarn_AdSDK::setBackend(nullptr);
    LevelSource::setCurrent(&board);
    GameStore::setInt(GameKeys::kCurrentLevel, 1);

    engine::Scene* scene = GameScene_Jelly::createScene();
    director.runWithScene(scene);
    for (int i = 0; i < 600 && GameScene_Jelly::blPause; ++i) {
        clock->advance(1.0 / 60);
        director.mainLoop(1.0f / 60);
    }
    return scene->getChildren().empty() ? nullptr : dynamic_cast<GameScene_Jelly*>(scene->getChildren()[0]);
}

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
    std::shared_ptr<engine::ManualClock> clock;
    GameScene_Jelly* g = setUpBoard(clock);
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
    LevelSource::setCurrent(nullptr);
    engine::Director::reset();
}
BENCHMARK(BM_DrawSelectDJ_FullWindowColourChain)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

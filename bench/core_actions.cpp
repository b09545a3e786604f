// One frame of 1,000 nodes each running a sequence of moves and scales.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

using namespace engine;

// Times Director::mainLoop on a scene whose nodes each repeat a move, a grow, a move back and a
// shrink without end, so the load stays the same from frame to frame. The clock is read right
// around each call and the sum gives the per-node figure. The director is reset before and after,
// so no scene carries over.
static void BM_ActionFrame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    Director::reset();
    Director& director = Director::getInstance();
    director.setView(View::create("bench"));
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < nodes; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 480), static_cast<float>(i % 800));
        scene->addChild(n);
        // The moves cancel out, so nodes do not drift; one round lasts 0.3 + 0.2 + 0.3 + 0.2 = 1.0
        // s, or 60 frames.
        n->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.3f, Vec2(10, 0)), ScaleTo::create(0.2f, 1.2f),
                             MoveBy::create(0.3f, Vec2(-10, 0)), ScaleTo::create(0.2f, 1.0f))));
    }
    director.mainLoop(1 / 60.0f);  // drain the creation pool
    double ns = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        director.mainLoop(1 / 60.0f);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ns_per_node_frame"] = ns / (static_cast<double>(state.iterations()) * nodes);
    Director::reset();
}
BENCHMARK(BM_ActionFrame)->Arg(1000);

BENCHMARK_MAIN();

// Costs of the ui layer: parsing a node file, drawing many sprites and labels, stepping particles.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/io/Texture.h"
#include "engine/nodefile/NodeFileData.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/RenderQueue.h"
#include "engine/sprite/Sprite.h"

namespace {

using namespace engine;

// Measures three separate costs: parsing a generated node file, visiting a tree of sprites into a
// render queue, and updating a particle system. Each benchmark builds its input before its loop,
// so the set-up is not timed. The Arg values set the number of child nodes, the number of sprites
// or the particle limit, and the bytes or items reported let runs of different sizes be compared.
std::string nodeFileText(int nodes) {
    std::string s = R"({"format":"velmora-node","version":1,"root":{"type":"Node","children":[)";
    for (int i = 0; i < nodes; ++i)
        s += std::string(i ? "," : "") + R"({"type":"Sprite","name":"s)" + std::to_string(i) +
             R"(","picture":"fruit1_jelly.png","position":[10,20],"layout":{"percentPosition":[0.5,0.5]}})";
    // The track targets s0, the first child written by the loop, so nodes must be at least 1 for
    // that name to exist.
    s +=
        R"(]},"timeline":{"duration":40,"tracks":[{"target":"s0","property":"scale","keys":[{"frame":0,"value":[0,0]},{"frame":40,"value":[1,1]}]}]}})";
    return s;
}

void BM_ParseNodeFile(benchmark::State& state) {
    std::string text = nodeFileText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        auto data = parseNodeFile(text, "bench.csb", &error);
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseNodeFile)->Arg(10)->Arg(500);

void BM_DrawSprites(benchmark::State& state) {
    // The 64 bytes are 4 x 4 pixels of four bytes; one texture serves all the sprites.
    RefPtr<Texture> tex(Texture::createWithPixels(4, 4, std::vector<uint8_t>(64, 255), "bench"));
    RefPtr<Node> root(Node::create());
    for (int i = 0; i < state.range(0); ++i) {
        Sprite* s = Sprite::createWithTexture(tex.get());
        // Positions wrap at 480 and 800, so sprite 500 sits at (20, 500).
        s->setPosition(static_cast<float>(i % 480), static_cast<float>(i % 800));
        s->setRotation(static_cast<float>(i));
        root->addChild(s);
    }
    RenderQueue q;
    for (auto _ : state) {
        // Without this the queue would carry the batches of earlier rounds into the next one.
        q.clear();
        root->visit(q, AffineTransform::identity(), 255);
        benchmark::DoNotOptimize(q.batches().data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DrawSprites)->Arg(100)->Arg(2000);

void BM_ParticleStep(benchmark::State& state) {
    ParticleConfig c;
    c.maxParticles = static_cast<int>(state.range(0));
    c.emissionRate = 10000;
    c.lifespan = 100;
    c.speed = 50;
    c.angleVar = 180;
    c.gravityY = -10;
    c.radialAccel = 3;
    RefPtr<ParticleSystem> p(ParticleSystem::createWithConfig(c));
    // These 600 steps of 1/60 s run ten simulated seconds first, so the timed loop does not
    // measure a system starting from empty.
    for (int i = 0; i < 600; ++i) p->update(1.0f / 60);
    for (auto _ : state) p->update(1.0f / 60);
    // The count is read once, after the loop, and applied to all iterations, so the rate assumes
    // it stayed level.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(p->getParticleCount()));
}
BENCHMARK(BM_ParticleStep)->Arg(200)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();

// Fuzzes building node trees and timelines from node files, then running, laying out and drawing them.
// Input: the node file, a NUL, a second file it may nest as "inner.csb".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/nodefile/NodeFileData.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/ui/Layout.h"

namespace {
engine::Scene* g_scene = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp(true);
    engine::Director& director = engine::Director::getInstance();
    director.setView(engine::View::create("fuzz", engine::Size(480, 800)));
    g_scene = engine::Scene::create();
    g_scene->retain();
    director.runWithScene(g_scene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto [outer, inner] = fuzz::splitAtNul(fuzz::asText(data, size));
    fuzz::writeScratchFile("fuzz.csb", outer);
    fuzz::writeScratchFile("inner.csb", inner);

    engine::Node* root = engine::NodeReader::createNode("fuzz.csb");
    std::string error;
    if (root && !engine::parseNodeFile(outer, "fuzz.csb", &error)) std::abort();  // built from a bad file
    if (root) {
        engine::Timeline* timeline = engine::NodeReader::createTimeline("fuzz.csb");
        if (!timeline) std::abort();  // the file that built the tree has a timeline
        g_scene->addChild(root);
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
        engine::Director& director = engine::Director::getInstance();
        director.stepFrames(3);
        timeline->gotoFrameAndPause(timeline->getDuration() / 2);
        timeline->gotoFrameAndPlay(timeline->getDuration(), false);
        director.stepFrames(2);
        engine::Layout::applyLayout(root, engine::Size(320, 568));
        engine::RenderQueue queue;
        director.drawScene(queue);
        root->removeFromParentAndCleanup(true);
    }
    // The parsed files go with the input: kept, they would make libFuzzer
    // look for leaks after every input that parses one.
    engine::NodeReader::purgeCache();
    fuzz::endInput();
    return 0;
}

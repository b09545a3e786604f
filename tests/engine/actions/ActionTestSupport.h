// A running scene with one node, stepped by the director: the setting every
// action test needs.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

namespace engine {

class ActionTest : public testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::getInstance().setView(View::create("test"));
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override { Director::reset(); }
    // Steps frames of 1/fps seconds.
    void frames(int n, float fps = 60) { Director::getInstance().stepFrames(n, 1.0f / fps); }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

}  // namespace engine

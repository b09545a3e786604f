// What every menu screen shares: a named scene holding a new layer, and its full-screen node file.
#pragma once

#include <functional>

#include "engine/scene/Scene.h"

// A scene named name holding a new Layer; null (nothing built) when the layer cannot be.
template <typename Layer>
engine::Scene* createMenuScene(const char* name) {
    Layer* layer = Layer::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->setName(name);
    scene->addChild(layer);
    return scene;
}

// Builds the node file, sized to the visible area and laid out, and adds it
// to layer; its "btBack" gets the pressed zoom and calls onBack. Null
// (logged) when the file is missing.
engine::Node* addScreenNode(engine::Node* layer, const char* file, std::function<void(engine::Ref*)> onBack);

// A plain named scene standing in for a screen the game does not have yet.
#include "app/PlaceholderScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

engine::Scene* createPlaceholderScene(const std::string& name) {
    VLOG("%s is not built yet: showing an empty scene", name.c_str());
    engine::Scene* scene = engine::Scene::create();
    scene->setName(name);
    return scene;
}

// The scene flow: it knows every screen, so it lives above all of them.
#include "app/SceneFlow.h"

#include "app/GameApplication.h"
#include "app/Load_Scene.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "menus/LevelBigScrollScene.h"
#include "menus/LevelScene.h"
#include "menus/Menu_Scene.h"
#include "services/SceneRequests.h"

using engine::Director;
using engine::Scene;

namespace {

void levelSelection() {
    // Without its node file the screen cannot be built: stay where we are.
    if (Scene* scene = LevelScene::createScene()) Director::getInstance().replaceScene(scene);
}

void chapterList() {
    if (Scene* scene = LevelBigScrollScene::createScene()) Director::getInstance().replaceScene(scene);
}

void mainMenu() {
    if (Scene* scene = Menu_Scene::createScene()) {
        Director::getInstance().replaceScene(scene);
        return;
    }
    // Every other screen is reached from the menu: without it the player
    // would wait on the loading screen for good.
    const std::string why = "the main menu cannot be built: " + Menu_Scene::buildFailure();
    VLOG("%s", why.c_str());
    GameApplication::startNative().stopRunning(why);
}

void currentLevel() {
    // The loading screen opens the stored level afresh after its wait.
    if (Scene* scene = Load_Scene::createScene(Load_Scene::kModeLevel))
        Director::getInstance().replaceScene(scene);
}

}  // namespace

void installSceneFlow() {
    setSceneRequests({levelSelection, chapterList, mainMenu, currentLevel});
}

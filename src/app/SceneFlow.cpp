// Where the dialogs and menus send the player.
#include "app/SceneFlow.h"

#include "app/PlaceholderScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameScene_Jelly.h"
#include "menus/LevelBigScrollScene.h"
#include "menus/LevelScene.h"

using engine::Director;
using engine::Scene;

void showLevelSelection() {
    // Without its node file the screen cannot be built: stay where we are.
    if (Scene* scene = LevelScene::createScene()) Director::getInstance().replaceScene(scene);
}

void showChapterList() {
    if (Scene* scene = LevelBigScrollScene::createScene()) Director::getInstance().replaceScene(scene);
}

void showMainMenu() {
    Director::getInstance().replaceScene(createPlaceholderScene(kMainMenuSceneName));
}

void playCurrentLevel() {
    // The level starts again from its set-up, as the loading screen would open it.
    if (Scene* scene = GameScene_Jelly::createScene()) Director::getInstance().replaceScene(scene);
}

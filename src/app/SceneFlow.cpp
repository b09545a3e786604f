// Where the dialogs and menus send the player.
#include "app/SceneFlow.h"

#include "app/PlaceholderScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameScene_Jelly.h"

using engine::Director;
using engine::Scene;

void showLevelSelection() {
    Director::getInstance().replaceScene(createPlaceholderScene(kLevelSceneName));
}

void showChapterList() {
    Director::getInstance().replaceScene(createPlaceholderScene(kChapterListSceneName));
}

void showMainMenu() {
    Director::getInstance().replaceScene(createPlaceholderScene(kMainMenuSceneName));
}

void playCurrentLevel() {
    // The level starts again from its set-up, as the loading screen would open it.
    if (Scene* scene = GameScene_Jelly::createScene()) Director::getInstance().replaceScene(scene);
}

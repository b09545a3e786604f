// Pause, back-key and dialog hand-over handlers the set-up binds (the touch
// handlers live with link selection). The pause dialog is not part of the
// game yet: the pause button only passes its gate.
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

void GameScene_Jelly::onPause(Ref*) {
    VLOG("onPause");
    if (blPause || DownCount > 0 || ActionCount > 0 || !vecSelFruits.empty()) return;
}

void GameScene_Jelly::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK && !Director::getInstance().isPaused()) onPause(nullptr);
}

void GameScene_Jelly::on_TargeLayerOver() {
    // The gift dialog starts play when it closes.
    if (blShowGif) return;
    blPause = false;
    ShowStartHelp();
}

// Pause, back-key and dialog hand-over handlers the set-up binds (the touch
// handlers live with link selection).
#include "dialogs/PauseLayer_Jelly.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/GameScene_Jelly.h"
#include "services/ButtonClick.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

void GameScene_Jelly::onPause(Ref*) {
    VDEBUG("onPause");
    if (blPause || DownCount > 0 || ActionCount > 0 || !vecSelFruits.empty()) return;
    blPause = true;
    playButtonClick();
    ShowDlgBk();
    PauseLayer_Jelly* dialog = PauseLayer_Jelly::create();
    if (!dialog) {
        // No dialog to press resume on: play goes on as if it had closed.
        VLOG("pause dialog cannot be built");
        on_TouchResume();
        return;
    }
    addChild(dialog, 100);
}

void GameScene_Jelly::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK && !Director::getInstance().isPaused()) onPause(nullptr);
}

void GameScene_Jelly::on_TouchResume() {
    blPause = false;
    Tarn_AdSDK::on_HideNAtiveAd();
    if (Node* dim = getChildByName("DLGBK")) dim->setVisible(false);
}

void GameScene_Jelly::on_TargeLayerOver() {
    // The gift dialog starts play when it closes.
    if (blShowGif) return;
    StartPlay();
}

void GameScene_Jelly::StartPlay() {
    blPause = false;
    // The set-up filled the board and no refill pass is scanning it, so a
    // reshuffle started by the check below is checked again when it lands.
    blFillDone = true;
    ShowStartHelp();
    Test_HaveLink();
}

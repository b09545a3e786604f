// The level-failed dialog: counts the failure, keeps the best score, offers a replay or the level list.
#include "dialogs/GameOver_Jelly.h"

#include "dialogs/LevelResult.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "services/ButtonClick.h"
#include "services/Chapters.h"
#include "services/GameStore.h"
#include "services/SceneRequests.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

// Handles a lost level from the moment the dialog is created: init stores the failure, builds the
// buttons and then blocks touches to the level. Both buttons end in leave, which first closes back
// to the game layer and then requests the next screen. The music paused in init is resumed by
// closeToGame, or by init itself when the build fails.
GameOver_Jelly* GameOver_Jelly::create() {
    return createAutoreleased<GameOver_Jelly>();
}

bool GameOver_Jelly::init() {
    if (!DialogFrame_Jelly::init()) return false;
    popIns_ = 0;
    Tarn_AdSDK::on_ShowFailDlgAd0();
    Audio::instance().pauseMusic();
    if (!addUI_Jelly()) {
        Audio::instance().resumeMusic();
        return false;
    }
    // Touches are claimed only after a successful build, so a failed dialog leaves no listener
    // behind.
    addTouch();
    return true;
}

void GameOver_Jelly::recordFailure() {
    const int level = storedCurrentLevel();
    GameStore::setLevelInt(GameKeys::kScoreOverCount, level,
                           GameStore::getLevelCount(GameKeys::kScoreOverCount, level) + 1);
    // Works on the score already stored for this level, so that score must be written before the
    // dialog is created.
    keepBestScore(level);
    Tarn_AdSDK::setUmeng(level, 0);
}

bool GameOver_Jelly::addUI_Jelly() {
    recordFailure();
    visible_ = Director::getInstance().getVisibleSize();
    Node* node = loadDialogNode("gameOverNode.csb", "gameOverNodeAd.csb", 4, false);
    if (!node) return false;

    showChapterLevel(node);
    Button* replay = bindButton(node, "btRestart", [this](Ref* s) { restart(s); });
    Button* close = bindButton(node, "btClose", [this](Ref* s) { jixu(s); });
    // RunAction sets the scale to 0 only after its delay; without this the buttons would be seen
    // at full size for 0.1 and 0.3 s.
    for (Button* b : {replay, close})
        if (b) b->setScale(0);
    RunAction(close, 0.1f);
    // This pop-in ends last, at 0.3 + 0.6 = 0.9 s, and then RunShowAd1 runs. A null button is
    // skipped by RunAction.
    RunAction(replay, 0.3f);
    return true;
}

void GameOver_Jelly::onEnter() {
    DialogFrame_Jelly::onEnter();
    visible_ = Director::getInstance().getVisibleSize();
}

void GameOver_Jelly::RunShowAd1() {
    playButtonClick();
    Tarn_AdSDK::on_ShowFailDlgAd1();
}

void GameOver_Jelly::restart(Ref*) {
    leave(Leave::Replay);
}

void GameOver_Jelly::jixu(Ref*) {
    leave(Leave::LevelList);
}

void GameOver_Jelly::home(Ref* sender) {
    jixu(sender);
}

void GameOver_Jelly::leave(Leave where) {
    // The call comes from a button inside this dialog, and closeToGame may drop the last other
    // reference to it, so it is held until the next screen has been requested.
    RefPtr<GameOver_Jelly> keep(this);
    closeToGame();
    if (where == Leave::Replay) {
        playCurrentLevel();
    } else {
        showLevelSelection();
    }
}

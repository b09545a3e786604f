// Level flow (budget, win, loss, dialogs): the win test, the end of the budget with
// its video offer, and the failed dialog or the bonus that lets play go on.
#include "dialogs/GameOver_Jelly.h"
#include "dialogs/LevelResult.h"
#include "dialogs/PlayVideo_Layer.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"
#include "services/SceneRequests.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

namespace {

// Extra budget bought by the video.
constexpr int kVideoMoves = 5;
constexpr int kVideoSeconds = 20;
// The video offer comes on every third failure.
constexpr int kVideoEvery = 3;

}  // namespace

void GameScene_Jelly::Test_Win() {
    for (const JellyMuBiao* target : vecMuBiao)
        if (!target->IsWin()) return;
    if (TargetScore >= 1 && Score < TargetScore) return;
    if (blWin) return;
    // At the normal level: the desktop and browser play scripts take it for the win.
    VLOG("you win!!");
    blWin = true;
    MovesLeftAtWin = MoveCount;
    // A kill during the bonus (seconds long) must not lose the win.
    SaveWonLevel();
    Tarn_AdSDK::setUmeng(CurLevel, MoveCount, Score, 1);
}
void GameScene_Jelly::SaveWonLevel() {
    GameStore::Batch batch;
    GameStore::setLevelInt(GameKeys::kScore, CurLevel, Score);
    GameStore::setLevelInt(GameKeys::kXingCurrent, CurLevel, StarCount);
    recordWonLevel(CurLevel);
}
bool GameScene_Jelly::IsShowVideo() {
    const int failures = GameStore::getCount(GameKeys::kOverCountVideo);
    const bool ready = Tarn_AdSDK::hasVideo() != 0;
    if (blVideo) return false;
    if ((failures + 1) % kVideoEvery != 0 || !ready) return false;
    blVideo = true;
    return true;
}
void GameScene_Jelly::OnBudgetSpent() {
    // A won level spends its budget on the bonus: it is never failed.
    if (blWin) return;
    GameStore::setLevelInt(GameKeys::kScore, CurLevel, Score);
    blPause = true;
    if (!IsShowVideo()) {
        on_ShowGameOver(0);
        return;
    }
    PlayVideo_Layer* offer = PlayVideo_Layer::create();
    if (!offer) {
        // Nothing to watch or decline on: the offer counts as declined.
        VLOG("video dialog cannot be built");
        on_ShowGameOver(0);
        return;
    }
    addChild(offer, 100);
}
void GameScene_Jelly::on_ShowGameOver(int extra) {
    if (GameOverArg < 0) GameOverArg = extra;
    if (extra > 0) {
        MoveCount += blMoveMode ? kVideoMoves : kVideoSeconds;
        blPause = false;
        if (lbMove) lbMove->setString(std::to_string(MoveCount));
        Test_HaveLink();
        return;
    }
    blPause = true;
    // The failure's counters and the failed dialog's own records go to the
    // store in one transaction.
    GameStore::Batch batch;
    GameStore::setInt(GameKeys::kOverCountVideo, GameStore::getCount(GameKeys::kOverCountVideo) + 1);
    Audio::instance().playEffect("gameover_jelly.mp3");
    ShowDlgBk();
    if (GameOver_Jelly* dialog = GameOver_Jelly::create()) {
        addChild(dialog, 100);
    } else {
        // Without its buttons the level would be stuck: leave as its close button would.
        VLOG("failed dialog cannot be built");
        on_TouchResume();
        showLevelSelection();
    }
    Tarn_AdSDK::setUmeng(CurLevel, MoveCount, Score, 0);
}

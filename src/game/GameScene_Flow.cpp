// Level flow (budget, win, loss, dialogs): the win test and the hand-over at the
// end of a level are here; the dialogs are not built yet, so the rest does nothing.
#include "app/GameStore.h"
#include "app/Tarn_AdSDK.h"
#include "engine/base/Log.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

void GameScene_Jelly::Test_Win() {
    for (const JellyMuBiao* target : vecMuBiao)
        if (!target->IsWin()) return;
    if (TargetScore >= 1 && Score < TargetScore) return;
    VLOG("you win!!");
    if (!blWin) Tarn_AdSDK::setUmeng(CurLevel, MoveCount, Score, 1);
    blWin = true;
}
bool GameScene_Jelly::WinHouFengKuang() {
    return false;
}
bool GameScene_Jelly::IsShowVideo() {
    return false;
}
void GameScene_Jelly::OnBudgetSpent() {
    GameStore::setLevelInt(GameKeys::kScore, CurLevel, Score);
    blPause = true;
    // The video offer comes with its dialog; until then the level simply ends.
    if (!IsShowVideo()) on_ShowGameOver(0);
}
// Records how the level ended and holds play; the failed dialog comes later.
void GameScene_Jelly::on_ShowGameOver(int extra) {
    if (GameOverArg < 0) GameOverArg = extra;
    blPause = true;
}
void GameScene_Jelly::on_GifLayerOver() {}
void GameScene_Jelly::GetFruitInQuan() {}

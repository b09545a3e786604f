// Level flow (budget, win, loss, dialogs): not built yet; the board
// operations call these and they do nothing for now.
#include "game/GameScene_Jelly.h"

using namespace engine;

void GameScene_Jelly::Test_Win() {}
bool GameScene_Jelly::WinHouFengKuang() {
    return false;
}
bool GameScene_Jelly::IsShowVideo() {
    return false;
}
void GameScene_Jelly::on_ShowGameOver(int) {}
void GameScene_Jelly::on_GifLayerOver() {}
void GameScene_Jelly::on_TouchResume() {}
void GameScene_Jelly::GetFruitInQuan() {}

// Board operations whose behaviour is still being built: each does nothing
// yet, so a level sets up and a clear leaves its cells empty. Definitions
// move out of this file into their concern's source file as they are built.
#include "game/GameScene_Jelly.h"

using namespace engine;

void GameScene_Jelly::TianKongHang_Jelly() {}
void GameScene_Jelly::RunDownAction(JellyMode*) {}
void GameScene_Jelly::RunDownAction(JellyMode*, int, int, int, int) {}
int GameScene_Jelly::RunRightDown(JellyMode*, int, int) {
    return 0;
}
void GameScene_Jelly::ProcessDownAction(int, int) {}
void GameScene_Jelly::CreateNewFruit_Jelly(int, int) {}
bool GameScene_Jelly::Test_CreateNewFruit(float, float) {
    return false;
}
void GameScene_Jelly::FromPathMove_Jelly() {}
void GameScene_Jelly::SwapFruit_Jelly(const engine::Vec2&, const engine::Vec2&, bool, int) {}
void GameScene_Jelly::MapMoveUp() {}
void GameScene_Jelly::RunAllDownActionOver_Jelly() {}
bool GameScene_Jelly::Test_HaveLink() {
    return false;
}
void GameScene_Jelly::ChongXinBuJu() {}
void GameScene_Jelly::GuaiWuChi_Jelly() {}
void GameScene_Jelly::FruitNumberModeAutoMove_Jelly() {}
int GameScene_Jelly::ProcessFruitCount_Jelly(bool) {
    return 0;
}
void GameScene_Jelly::DrawNumberPaddle(const engine::Vec2&) {}
void GameScene_Jelly::ProcessNumber_Paddle() {}
// The one-second countdown of a time-limited level (level flow).
void GameScene_Jelly::UpdateCountdown(float) {}

// Board operations whose behaviour is still being built: each does nothing
// yet, so a level sets up and a clear leaves its cells empty. Definitions
// move out of this file into their concern's source file as they are built.
#include "game/GameScene_Jelly.h"

using namespace engine;

JellyMode* GameScene_Jelly::getSelModeFromAll(const engine::Vec2&) {
    return nullptr;
}
JellyMode* GameScene_Jelly::getSelModeFromZhouWei(const engine::Vec2&) {
    return nullptr;
}
bool GameScene_Jelly::Test_LineLink(const engine::Vec2&, const engine::Vec2&) {
    return false;
}
bool GameScene_Jelly::TestIsAdd(JellyMode*) {
    return false;
}
void GameScene_Jelly::ProcessZhouWeiBianDJ(JellyMode*, bool) {}
void GameScene_Jelly::DrawSelFruits() {}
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
void GameScene_Jelly::DrawNewDaoJu() {}
void GameScene_Jelly::DrawSelectDJ() {}
FruitDJ_Jelly GameScene_Jelly::ConvertDJ(FruitDJ_Jelly dj, int, int, bool) {
    return dj;
}
void GameScene_Jelly::AddFruitFromVec(const engine::Vec2&, FruitDJ_Jelly, FruitType_Jelly) {}

// Board operations whose behaviour is still being built: each does nothing
// yet, so a level sets up and a clear leaves its cells empty. Definitions
// move out of this file into their concern's source file as they are built.
#include <algorithm>
#include <cstdlib>

#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

JellyMode* GameScene_Jelly::getSelModeFromAll(const engine::Vec2&) {
    return nullptr;
}
JellyMode* GameScene_Jelly::getSelModeFromZhouWei(const engine::Vec2&) {
    return nullptr;
}
// The fence rule in full: the settling code cannot move a piece without it.
bool GameScene_Jelly::Test_LineLink(const engine::Vec2& a, const engine::Vec2& b) {
    const int ax = static_cast<int>(a.x), ay = static_cast<int>(a.y);
    const int bx = static_cast<int>(b.x), by = static_cast<int>(b.y);
    // A fence on the edge between two orthogonal neighbours; edges off the grid are open.
    auto fenced = [this](int x1, int y1, int x2, int y2) {
        if (x1 == x2) {
            const int lower = std::min(y1, y2);
            return board::onGrid(x1, lower) && HengLineMap[x1][lower] >= 1;
        }
        const int right = std::max(x1, x2);
        return board::onGrid(right, y1) && ShuLineMap[right][y1] >= 1;
    };
    const int dx = std::abs(ax - bx), dy = std::abs(ay - by);
    if (dx + dy == 1) return !fenced(ax, ay, bx, by);
    if (dx == 1 && dy == 1) {
        // Two routes round the shared corner; the step is blocked only when both cross a fence.
        const bool viaRow = fenced(ax, ay, bx, ay) || fenced(bx, ay, bx, by);
        const bool viaColumn = fenced(ax, ay, ax, by) || fenced(ax, by, bx, by);
        return !(viaRow && viaColumn);
    }
    return true;
}
bool GameScene_Jelly::TestIsAdd(JellyMode*) {
    return false;
}
void GameScene_Jelly::ProcessZhouWeiBianDJ(JellyMode*, bool) {}
void GameScene_Jelly::DrawSelFruits() {}
void GameScene_Jelly::Remove_SelFruits() {}
void GameScene_Jelly::RunClearFruitsAction(JellyMode*, float) {}
void GameScene_Jelly::RunClearFruitsActionOver(engine::Node*, bool) {}
void GameScene_Jelly::ClearDJTempAndNewDaoJu(JellyMode*) {}
void GameScene_Jelly::ProcessNewDJ(float, float) {}
void GameScene_Jelly::RunFlyAddDJ(const engine::Vec2&, FruitDJ_Jelly, int, int) {}
JellyMode* GameScene_Jelly::GetDaoJuVec() {
    return nullptr;
}
void GameScene_Jelly::RunFly_Score(int, const engine::Vec2&, FruitType_Jelly, float) {}
void GameScene_Jelly::updateMuBiao(FruitType_Jelly) {}
void GameScene_Jelly::RunFlyClearNode(const std::string&, engine::Node*, JellyMuBiao*) {}
JellyMode* GameScene_Jelly::GetFruitFromVec(const engine::Vec2&, FruitDJ_Jelly, FruitType_Jelly) {
    return nullptr;
}
void GameScene_Jelly::Test_MaoClear() {}
void GameScene_Jelly::RunMaoAction(float, float, int, int, int) {}
void GameScene_Jelly::ProcessZhangAi_Jelly(int, int) {}
void GameScene_Jelly::RunBing1Index2Action(FruitBlock_Jelly*) {}
void GameScene_Jelly::RunBing1Index1Action(FruitBlock_Jelly*) {}
void GameScene_Jelly::RunBing2Index2Action(FruitBlock_Jelly*) {}
void GameScene_Jelly::RunBing2Index1Action(FruitBlock_Jelly*) {}
void GameScene_Jelly::RunNiKuaiIndex2Action(FruitBlock_Jelly*) {}
void GameScene_Jelly::RunNiKuaiIndex1Action(FruitBlock_Jelly*) {}
void GameScene_Jelly::RunBlockIndex2Action(FruitBlock_Jelly*) {}
void GameScene_Jelly::RunBlockIndex1Action(FruitBlock_Jelly*) {}
void GameScene_Jelly::RunShuXianClearAction(const engine::Vec2&) {}
void GameScene_Jelly::RunBingDuClearAction(const engine::Vec2&) {}
bool GameScene_Jelly::Test_HideImgClear() {
    return false;
}
void GameScene_Jelly::RunHideImg_Action(engine::Sprite*) {}
void GameScene_Jelly::DrawNewDaoJu() {}
void GameScene_Jelly::DrawSelectDJ() {}
FruitDJ_Jelly GameScene_Jelly::ConvertDJ(FruitDJ_Jelly dj, int, int, bool) {
    return dj;
}
void GameScene_Jelly::AddFruitFromVec(const engine::Vec2&, FruitDJ_Jelly, FruitType_Jelly) {}

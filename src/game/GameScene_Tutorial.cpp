// Tutorial masks and help: not built yet; every piece may be selected.
#include "game/GameScene_Jelly.h"

using namespace engine;

void GameScene_Jelly::AddZheYan() {}
void GameScene_Jelly::AddZheYan(int, int) {}
void GameScene_Jelly::RemoveZheYan() {}
bool GameScene_Jelly::TestIsHelpVec(JellyMode*) {
    return true;
}
void GameScene_Jelly::HelpDlgOver() {}

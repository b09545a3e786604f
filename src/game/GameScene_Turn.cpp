// End of a turn: the fixed series of steps once the board has settled, and the monster spread.
#include <cstdlib>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/particles/ParticleSystem.h"
#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

void GameScene_Jelly::RunAllDownActionOver_Jelly() {
    Test_Win();

    // Props earned by the last chain fly in; their landing starts a new pass.
    if (!vecDJParticles.empty()) {
        RefVector<ParticleSystem> particles;
        particles.swap(vecDJParticles);
        for (ParticleSystem* node : particles) {
            RunFlyAddDJ(node->getPosition(), static_cast<FruitDJ_Jelly>(node->getTag()), 0, MoveCount);
            node->removeFromParent();
        }
        return;
    }

    Test_MaoClear();
    if (DownCount > 0) return;

    // Move-limited levels get a mao piece every ten turns.
    if (blMoveMode && TurnCount > 9 && !blNeedMao) blNeedMao = true;

    if (!blGuaiWuDone) {
        GuaiWuChi_Jelly();
        blGuaiWuDone = true;
        if (blGuaiWuAte && !blWin) return;
    }

    if (!blWin) {
        if (MoveCount < 1 && !blPause) {
            blTurnPending = false;
            OnBudgetSpent();
            return;
        }
        if (Test_HaveLink()) {
            if (blModeCountPending && blModeCountAuto) {
                FruitNumberModeAutoMove_Jelly();
                blModeCountPending = false;
                return;
            }
            if (blPathPending && !vecPaths.empty()) {
                blPathPending = false;
                FromPathMove_Jelly();
                return;
            }
            blModeCountPending = blPathPending = true;
        }
        MapMoveUp();
    }
    blTurnPending = false;

    // After the win the remaining props fire; the won dialog and the bonus
    // flights belong to the level flow. A call while a pass of it still runs
    // (a monster's hop ending after the win) starts nothing: that pass ends
    // in a refill, which comes back here.
    if (blWin && (ActionCount > 0 || DownCount > 0)) return;
    if (blWin && WinHouFengKuang()) return;

    const int made = MoveTotal - MoveCount;
    if (made >= 1 && made < static_cast<int>(vecHelpCells.size())) {
        vecHelpCells[static_cast<std::size_t>(made - 1)].clear();
        AddZheYan();
    }
}

void GameScene_Jelly::GuaiWuChi_Jelly() {
    static const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    // A cell beside two monsters is listed twice, so it is twice as likely.
    std::vector<std::pair<int, int>> candidates;
    for (int x = MinCol; x <= MaxCol; ++x)
        for (int y = MinRow; y <= MaxRow; ++y) {
            if (!BlockMap[x][y] || BlockMap[x][y]->GetType() != FT_GuaiWu) continue;
            for (const auto& s : kSteps) {
                const int nx = x + s[0], ny = y + s[1];
                if (!board::inWindow(*this, nx, ny)) continue;
                const int v = FruitMap[nx][ny];
                if (v < -1 || v > 14 || !CellsLinked(x, y, nx, ny)) continue;
                if (ModeMap[nx][ny] && ModeMap[nx][ny]->GetMaxCount() >= 1) continue;
                candidates.emplace_back(nx, ny);
            }
        }
    if (candidates.empty()) {
        blGuaiWuAte = false;
        return;
    }

    const auto [x, y] =
        candidates[static_cast<std::size_t>(lrand48() % static_cast<long>(candidates.size()))];
    FruitBlock_Jelly* monster = FruitBlock_Jelly::create(FT_GuaiWu, 1);
    if (!monster) {
        blGuaiWuAte = false;
        return;
    }
    if (JellyMode* eaten = ModeMap[x][y]) {
        eaten->removeFromParent();
        ModeMap[x][y] = nullptr;
    }
    Audio::instance().playEffect("createguaiwu_jelly.mp3");
    FruitMap[x][y] = board::kFixed;
    monster->SetXY_FB(x, y);
    monster->setPosition(OriginX + x * CellWidth, OriginY + y * CellHeight);
    nodeBoard->addChild(monster, 15);
    BlockMap[x][y] = monster;
    for (JellyMuBiao* target : vecMuBiao)
        if (target->MuType == FT_GuaiWu) target->AddFen();

    blGuaiWuAte = true;
    blGuaiWuDone = true;
    // The hop holds input like any other board animation: the series resumes after it.
    ++ActionCount;
    monster->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(0, 8)), MoveBy::create(0.1f, Vec2(0, -8)),
                                        CallFunc::create([this] {
                                            --ActionCount;
                                            blGuaiWuAte = false;
                                            RunAllDownActionOver_Jelly();
                                        })));
}

// Count-down pieces (their count and their moves) and the number targets of the chain-length bubble.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

namespace {

// A piece that still carries a count.
bool counting(const JellyMode* piece) {
    // Null counts as no, so the ModeMap entry of a cell without a piece can be passed in.
    return piece && piece->GetMaxCount() >= 1;
}

}  // namespace

// Takes the whole chain length off the first counted piece, stopping at 0: a count of 7 in a chain
// of 4 becomes 3, in a chain of 9 it becomes 0. Without commit only the label changes.
// Remove_SelFruits commits before its clear loop, which clears just the pieces whose count is 0.
int GameScene_Jelly::ProcessFruitCount_Jelly(bool commit) {
    const int length = static_cast<int>(vecSelFruits.size());
    for (JellyMode* piece : vecSelFruits) {
        if (piece->GetMaxCount() <= 0) continue;
        const int left = std::max(piece->GetMaxCount() - length, 0);
        if (commit)
            piece->SetMaxCount(left);
        else
            piece->SetMaxCountLabel(left);
        // Further counted pieces in the chain keep their count.
        break;
    }
    return length;
}

void GameScene_Jelly::FruitNumberModeAutoMove_Jelly() {
    static const int kSteps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    // Both cells of each swap, so that a later piece does not pick a neighbour whose move is
    // already running.
    std::vector<std::pair<int, int>> swapped;
    auto isSwapped = [&swapped](int x, int y) {
        return std::find(swapped.begin(), swapped.end(), std::make_pair(x, y)) != swapped.end();
    };
    auto done = [this] {
        --ActionCount;
        if (ActionCount <= 0) TianKongHang_Jelly();
    };

    for (JellyMode* piece : vecModeCount) {
        const int x = piece->GetX(), y = piece->GetY();
        // Cleared or eaten pieces stay in the list but are no longer on the board.
        if (!board::onGrid(x, y) || ModeMap[x][y] != piece) continue;
        std::vector<std::pair<int, int>> options;
        for (const auto& s : kSteps) {
            const int nx = x + s[0], ny = y + s[1];
            if (!board::inWindow(*this, nx, ny)) continue;
            // Values 0 to 10 pass; kEmpty, kFromModeCell, kIncoming and kFixed all fall outside.
            if (FruitMap[nx][ny] < 0 || FruitMap[nx][ny] > 10 || !CellsLinked(x, y, nx, ny)) continue;
            if (counting(ModeMap[nx][ny]) || isSwapped(nx, ny)) continue;
            options.emplace_back(nx, ny);
        }
        if (options.empty()) continue;
        const auto [nx, ny] =
            options[static_cast<std::size_t>(lrand48() % static_cast<long>(options.size()))];
        JellyMode* other = ModeMap[nx][ny];
        // The piece then stays where it is; no other option is tried.
        if (!other) continue;
        swapped.emplace_back(x, y);
        swapped.emplace_back(nx, ny);
        VDEBUG("X:%d  Y:%d----->x:%f  y:%f", x, y, static_cast<double>(nx), static_cast<double>(ny));
        // Maps and coordinates change at once, ahead of the animation, so the next pieces in the
        // loop choose from the new layout.
        std::swap(FruitMap[x][y], FruitMap[nx][ny]);
        ModeMap[x][y] = other;
        ModeMap[nx][ny] = piece;
        other->SetXY(x, y);
        piece->SetXY(nx, ny);
        const Vec2 here = static_cast<Node*>(piece)->getPosition(),
                   there = static_cast<Node*>(other)->getPosition();
        // One count for each of the two moves, and each takes its own back in done; the last to
        // end passes control to TianKongHang_Jelly. If nothing swaps, that call is not made from
        // here.
        ActionCount += 2;
        piece->runAction(Sequence::create(MoveTo::create(0.1f, there), CallFunc::create(done)));
        other->runAction(Sequence::create(MoveTo::create(0.1f, here), CallFunc::create(done)));
    }
}

// Shows chain length against the needed number, "3:5" for three pieces of five, when the chain
// starts with the active target's kind. The active target is the last in the list.
void GameScene_Jelly::DrawNumberPaddle(const Vec2& point) {
    if (vecSelFruits.empty() || vecNumberMuBiao.empty() || !spNumberPaddle || !lbNumberPaddle) return;
    const JellyMuBiao* active = vecNumberMuBiao.back();
    if (vecSelFruits.front()->GetType() != active->MuType) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%d", static_cast<int>(vecSelFruits.size()), active->MuNumber);
    lbNumberPaddle->setString(text);
    spNumberPaddle->setPosition(point.x, point.y + 80);
}

void GameScene_Jelly::ProcessNumber_Paddle() {
    if (vecSelFruits.empty() || vecNumberMuBiao.empty()) return;
    JellyMuBiao* active = vecNumberMuBiao.back();
    if (vecSelFruits.front()->GetType() != active->MuType) return;
    // A longer chain also meets the target, but one chain completes at most one.
    if (static_cast<int>(vecSelFruits.size()) < active->MuNumber) return;
    active->removeFromParent();
    // The target before it in the list becomes the active one.
    vecNumberMuBiao.popBack();
    updateMuBiao(FT_ClearMacNumber);
}

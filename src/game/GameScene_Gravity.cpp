// The refill pass: pieces fall, slide under capped columns and pass portals until the board is full.
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

namespace {

// Tag of the landing squash, so a piece woken again drops it before moving.
constexpr int kSquashTag = 7301;

bool sameCell(const Vec2& cell, int x, int y) {
    return static_cast<int>(cell.x) == x && static_cast<int>(cell.y) == y;
}

// A piece the wake-up of a vacated cell may set moving.
bool wakeable(int v) {
    return (v >= 0 && v <= 15) || v == FT_DjMao;
}

// A piece is above, or about to be: the cell below needs no diagonal supplier.
bool supplies(int v) {
    return (v >= 0 && v <= 14) || v == FT_DjMao || v == board::kIncoming;
}

}  // namespace

bool GameScene_Jelly::CellsLinked(int x1, int y1, int x2, int y2) {
    return Test_LineLink(Vec2(static_cast<float>(x1), static_cast<float>(y1)),
                         Vec2(static_cast<float>(x2), static_cast<float>(y2)));
}

void GameScene_Jelly::TianKongHang_Jelly() {
    // A hidden picture being revealed starts the pass again when it is done.
    if (Test_HideImgClear()) return;

    vecSelFruits.clear();
    for (JellyMode* piece : vecDJFruits)
        if (piece->GetType() == FT_Holder) piece->removeFromParent();
    vecDJFruits.clear();
    vecDownFruits.clear();
    vecNewFruitPos.clear();
    blFillDone = false;

    for (int x = MinCol; x <= MaxCol; ++x) {
        int y = MinRow;
        while (y <= MaxRow && FruitMap[x][y] != board::kEmpty) ++y;
        if (y > MaxRow) continue;
        for (int k = y; k + 1 <= MaxRow; ++k) {
            const int k1 = k + 1;
            if (FruitMap[x][k1] == board::kFixed || !CellsLinked(x, k, x, k1)) {
                // Capped: the cells under the cap are fed diagonally.
                for (int j = k; j >= MinRow && FruitMap[x][j] == board::kEmpty; --j) ProcessDownAction(x, j);
                // A top-row cell above the cap is still an entry.
                if (k1 == MaxRow && FruitMap[x][k1] == board::kEmpty) CreateNewFruit_Jelly(x, k1);
            } else if (JellyMode* piece = ModeMap[x][k1]) {
                if (!vecDownFruits.contains(piece)) RunDownAction(piece);
            } else if ((k1 == MaxRow && FruitMap[x][k1] == board::kEmpty) || Test_CreateNewFruit(x, k1)) {
                CreateNewFruit_Jelly(x, k1);
            } else if (FruitMap[x][k1] == board::kNoCell) {
                ProcessDownAction(x, k);
            }
        }
        if ((y == MaxRow && FruitMap[x][y] == board::kEmpty) || Test_CreateNewFruit(x, y))
            CreateNewFruit_Jelly(x, y);
    }

    blFillDone = true;
    if (DownCount == 0) RunAllDownActionOver_Jelly();
}

bool GameScene_Jelly::ColumnCappedAbove(int c, int k) {
    for (; k <= MaxRow; ++k) {
        const int v = FruitMap[c][k];
        // Something sits above the target and will fall straight into it.
        if (v != board::kEmpty && v != board::kNoCell) return false;
        // The top row is open: new pieces enter there.
        if (k + 1 > MaxRow) return false;
        if (FruitMap[c][k + 1] == board::kFixed || !CellsLinked(c, k, c, k + 1)) return true;
    }
    return false;
}

void GameScene_Jelly::RunDownAction(JellyMode* piece) {
    const int x = piece->GetX(), y = piece->GetY();

    for (std::size_t i = 0; i < vecDownPos.size() && i < vecSlidePos.size(); ++i) {
        if (!sameCell(vecDownPos[i], x, y)) continue;
        const int tx = static_cast<int>(vecSlidePos[i].x), ty = static_cast<int>(vecSlidePos[i].y);
        if (board::onGrid(tx, ty) && FruitMap[tx][ty] == board::kEmpty) {
            vecDownFruits.pushBack(piece);
            RunDownAction(piece, x, y, x - tx, y - ty);
            return;
        }
    }

    // Straight down, over any run of missing cells.
    for (int j = y - 1, n = 1; j >= 0; --j, ++n) {
        const int v = FruitMap[x][j];
        if (v > 0) break;
        if (v != board::kEmpty) continue;
        if (CellsLinked(x, y, x, y - 1)) {
            vecDownFruits.pushBack(piece);
            RunDownAction(piece, x, y, 0, n);
            return;
        }
        break;
    }

    if (x - 1 >= MinCol && y - 1 >= MinRow && FruitMap[x - 1][y - 1] == board::kEmpty &&
        CellsLinked(x, y, x - 1, y - 1) && ColumnCappedAbove(x - 1, y - 1)) {
        vecDownFruits.pushBack(piece);
        RunDownAction(piece, x, y, 1, 1);
        return;
    }
    if (x + 1 <= MaxCol && RunRightDown(piece, x, y) == 0) return;

    if (vecDownFruits.contains(piece)) {
        auto* squash = Sequence::create(ScaleTo::create(board::kLandingSquashStep, 1.1f, 0.8f),
                                        ScaleTo::create(board::kLandingSquashStep, 1.0f, 1.1f),
                                        ScaleTo::create(board::kLandingSquashStep, 1.0f, 0.9f),
                                        ScaleTo::create(board::kLandingSquashStep, 1.0f, 1.0f));
        squash->setTag(kSquashTag);
        piece->runAction(squash);
        vecDownFruits.eraseObject(piece);
    }
    VDEBUG("FruitDownCount:%d", DownCount);
    if (DownCount == 0 && blFillDone) RunAllDownActionOver_Jelly();
}

int GameScene_Jelly::RunRightDown(JellyMode* piece, int x, int y) {
    if (x + 1 > MaxCol || y - 1 < MinRow || FruitMap[x + 1][y - 1] != board::kEmpty ||
        !CellsLinked(x, y, x + 1, y - 1) || !ColumnCappedAbove(x + 1, y - 1))
        return 1;
    vecDownFruits.pushBack(piece);
    RunDownAction(piece, x, y, -1, 1);
    return 0;
}

void GameScene_Jelly::RunDownAction(JellyMode* piece, int x, int y, int dx, int dy) {
    ++DownCount;
    const int v = FruitMap[x][y];
    FruitMap[x][y] = board::kEmpty;
    ModeMap[x][y] = nullptr;
    FruitMap[x - dx][y - dy] = board::kIncoming;
    for (auto it = vecNewFruitPos.begin(); it != vecNewFruitPos.end();)
        it = sameCell(*it, x, y) ? vecNewFruitPos.erase(it) : it + 1;

    const Vec2 target = getPostionByVec2(x - dx, y - dy);
    const float d = blWin ? board::kFallStepAfterWin : board::kFallStep;
    bool portal = false;
    for (const Vec2& entrance : vecDownPos) portal = portal || sameCell(entrance, x, y);

    piece->stopActionByTag(kSquashTag);
    // Pieces set at a cell's centre (from-mode pieces) stand on its bottom once they move.
    if (piece->getAnchorPoint() != Vec2(0.5f, 0)) {
        piece->setAnchorPoint(Vec2(0.5f, 0));
        piece->setPosition(getPostionByVec2(x, y));
    }
    auto* arrive =
        CallFunc::create([this, piece, x, y, dx, dy, v] { FinishDownMove(piece, x, y, dx, dy, v); });
    if (portal)
        piece->runAction(Sequence::create(ScaleTo::create(board::kPortalShrink, 0), Place::create(target),
                                          ScaleTo::create(board::kPortalShrink, 1), arrive));
    else
        piece->runAction(Sequence::create(
            Spawn::create(MoveTo::create(d, target), ScaleTo::create(d, 0.8f, 1.2f)), arrive));
    ProcessDownAction(x, y);
}

void GameScene_Jelly::FinishDownMove(JellyMode* piece, int x, int y, int dx, int dy, int v) {
    piece->SetXY(x - dx, y - dy);
    FruitMap[x - dx][y - dy] = v;
    ModeMap[x - dx][y - dy] = piece;
    if (y == MaxRow || Test_CreateNewFruit(x, y)) CreateNewFruit_Jelly(x, y);
    --DownCount;
    RunDownAction(piece);
}

void GameScene_Jelly::ProcessDownAction(int x, int y) {
    for (std::size_t i = 0; i < vecSlidePos.size() && i < vecDownPos.size(); ++i) {
        if (!sameCell(vecSlidePos[i], x, y)) continue;
        const int ex = static_cast<int>(vecDownPos[i].x), ey = static_cast<int>(vecDownPos[i].y);
        if (board::onGrid(ex, ey) && wakeable(FruitMap[ex][ey]) && ModeMap[ex][ey]) {
            RunDownAction(ModeMap[ex][ey]);
            return;
        }
    }

    bool supplied = false;
    for (int k = y + 1; k <= MaxRow; ++k) {
        const int v = FruitMap[x][k];
        if (v == board::kFixed || !CellsLinked(x, k - 1, x, k)) break;
        if (supplies(v)) {
            supplied = true;
            break;
        }
    }

    // The piece above may stand across a run of missing cells, which its fall crosses in one step.
    int above = y + 1;
    while (above < MaxRow && board::onGrid(x, above) && FruitMap[x][above] == board::kNoCell) ++above;
    const int candidates[3][2] = {{x, above}, {x - 1, y + 1}, {x + 1, y + 1}};
    const int tries = supplied ? 1 : 3;
    for (int i = 0; i < tries; ++i) {
        const int cx = candidates[i][0], cy = candidates[i][1];
        if (cx < MinCol || cx > MaxCol || cy > MaxRow || !board::onGrid(cx, cy)) continue;
        // A straight supplier is tested on the edge it leaves by, as its fall is.
        const bool linked = i == 0 ? CellsLinked(cx, cy, cx, cy - 1) : CellsLinked(x, y, cx, cy);
        if (!wakeable(FruitMap[cx][cy]) || !ModeMap[cx][cy] || !linked) continue;
        RunDownAction(ModeMap[cx][cy]);
        return;
    }
}

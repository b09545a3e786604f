// New pieces entering the board, conveyor paths turning and tall boards scrolling.
#include <cstdlib>
#include <functional>
#include <initializer_list>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

namespace {

// Top-row cell beside an entry: columns off the window count as missing.
bool missingTop(const GameScene_Jelly& g, int x) {
    // The two range tests short-circuit, so FruitMap is not indexed with a column outside the
    // window.
    return x < g.MinCol || x > g.MaxCol || g.FruitMap[x][g.MaxRow] == board::kNoCell;
}

}  // namespace

// Accepts only an empty cell one row below the top, and only where its own top cell and those on
// both sides are missing. With MaxRow 8, only y = 7 can pass.
bool GameScene_Jelly::Test_CreateNewFruit(float fx, float fy) {
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    if (y != MaxRow - 1 || !board::onGrid(x, y) || !board::onGrid(x, MaxRow)) return false;
    return FruitMap[x][y] == board::kEmpty && FruitMap[x][MaxRow] == board::kNoCell &&
           missingTop(*this, x - 1) && missingTop(*this, x + 1);
}

void GameScene_Jelly::CreateNewFruit_Jelly(int x, int y) {
    if (!board::onGrid(x, y) || FruitMap[x][y] == board::kIncoming) return;
    for (const Vec2& cell : vecNewFruitPos)
        if (board::cellX(cell) == x && board::cellY(cell) == y) return;
    // Never a second piece in a cell a neighbour has already filled.
    if (FruitMap[x][y] != board::kEmpty || ModeMap[x][y]) return;
    // Reserves the cell before the piece exists. A failed creation takes the entry back; a
    // successful one leaves it, so later calls for this cell return early while it stays listed.
    vecNewFruitPos.emplace_back(static_cast<float>(x), static_cast<float>(y));

    auto colour = [this] {
        // A modulo by zero is undefined, so a ColorCount of 0 falls back to index 0.
        return ColorCount > 0 ? colourAt(static_cast<int>(lrand48() % ColorCount)) : colourAt(0);
    };
    int kind;
    if (!blNeedMao) {
        kind = colour();
    } else if (TurnCount == board::kTurnCountMaoCollected) {
        // A mao was just collected: the next one comes with the following creation.
        TurnCount = 0;
        kind = colour();
    } else if (MaoCount < TargetCount[FT_DjMao]) {
        kind = FT_DjMao;
        ++MaoCount;
        blNeedMao = false;
        TurnCount = 0;
        Audio::instance().playEffect("keycreate_jelly.mp3");
    } else {
        // A mao is wanted but the target allows no more. Targets start at -1 in init, so a level
        // that sets none lands here even with MaoCount 0.
        kind = colour();
    }

    JellyMode* piece = JellyMode::create(static_cast<FruitType_Jelly>(kind));
    if (!piece) {
        VLOG("no piece of kind %d for cell %d,%d", kind, x, y);
        vecNewFruitPos.pop_back();
        return;
    }
    piece->SetXY(x, y);
    piece->setAnchorPoint(Vec2(0.5f, 0));
    // Starts one full cell above its resting place: with OriginY 0, CellHeight 60 and y 7 it falls
    // from 450 to 390.
    piece->setPosition(OriginX + x * CellWidth, OriginY + y * CellHeight + CellHeight / 2);
    nodeBoard->addChild(piece, 15);
    vecDownFruits.pushBack(piece);
    ModeMap[x][y] = piece;
    // The cell is taken in both maps at once, but its kind is written only on landing.
    FruitMap[x][y] = board::kIncoming;
    ++DownCount;
    piece->runAction(Sequence::create(
        MoveTo::create(blWin ? board::kEntryAfterWin : board::kEntry, getPostionByVec2(x, y)),
        CallFunc::create([this, piece, x, y, kind] {
            --DownCount;
            FruitMap[x][y] = kind;
            RunDownAction(piece);
        })));
}

void GameScene_Jelly::FromPathMove_Jelly() {
    for (const std::vector<Vec2>& path : vecPaths) {
        const std::size_t n = path.size();
        if (n < 2) continue;
        // Values are copied first because SwapFruit_Jelly writes FruitMap immediately. Cells
        // holding 1, 2, 3 must become 3, 1, 2; reading the map live would spread the 1 over the
        // whole path.
        std::vector<int> values;
        for (const Vec2& c : path)
            values.push_back(board::onGrid(board::cellX(c), board::cellY(c))
                                 ? FruitMap[board::cellX(c)][board::cellY(c)]
                                 : board::kNoCell);
        for (std::size_t i = 0; i < n; ++i)
            SwapFruit_Jelly(path[i], path[(i + 1) % n], i + 1 == n, values[i]);
    }
}

void GameScene_Jelly::SwapFruit_Jelly(const Vec2& from, const Vec2& to, bool isLast, int value) {
    const int fx = board::cellX(from), fy = board::cellY(from), tx = board::cellX(to), ty = board::cellY(to);
    if (!board::onGrid(fx, fy) || !board::onGrid(tx, ty)) return;
    FruitMap[tx][ty] = value;
    // The closing step slides only between side-by-side cells. From (4,3) back to (2,3) the
    // distance is 2, so the object shrinks, is placed and grows again.
    const bool slide = !isLast || std::abs(fx - tx) + std::abs(fy - ty) == 1;
    const Vec2 centre(OriginX + tx * CellWidth, OriginY + ty * CellHeight);

    // Three layers are counted per moved cell, so a path of 4 cells on the grid adds 12 to
    // ActionCount; the callback that brings it down to zero starts TianKongHang_Jelly.
    auto done = [this] {
        --ActionCount;
        if (ActionCount <= 0) TianKongHang_Jelly();
    };
    // One layer: its object (or none) at `from` ends up in `slot` at `to`.
    auto moveLayer = [&](Node* object, const Vec2& rest, std::function<void()> land) {
        ++ActionCount;
        if (!object) {
            // An empty layer still needs a timed landing: it writes null at the target, replacing
            // the pointer to the object that left. An off-screen node carries the timer.
            Node* holder = Sprite::create("modecount_jelly.png");
            if (!holder) holder = Node::create();
            holder->setPosition(-200, -200);
            nodeBoard->addChild(holder);
            holder->runAction(Sequence::create(ScaleTo::create(board::kPathSlide, 0),
                                               CallFunc::create([holder, land, done] {
                                                   holder->removeFromParent();
                                                   land();
                                                   done();
                                               })));
            return;
        }
        FiniteTimeAction* travel =
            slide ? static_cast<FiniteTimeAction*>(MoveTo::create(board::kPathSlide, rest))
                  : Sequence::create(ScaleTo::create(board::kPathJump, 0), Place::create(rest),
                                     ScaleTo::create(board::kPathJump, 1));
        // The map slot is written before the count drops, so TianKongHang_Jelly finds the last
        // landing already recorded.
        object->runAction(Sequence::create(travel, CallFunc::create([land, done] {
                                               land();
                                               done();
                                           })));
    };

    // These pointers are read now, while the landings write the maps later, so the object layers
    // need no copy like the one for FruitMap.
    JellyMode* piece = ModeMap[fx][fy];
    FruitBlock_Jelly* block = BlockMap[fx][fy];
    FruitBlock_Jelly* under = DiBlockMap[fx][fy];
    // A piece is anchored at its bottom edge and rests half a cell below the centre used for
    // blocks.
    moveLayer(piece, getPostionByVec2(tx, ty), [this, piece, tx, ty] {
        if (piece) piece->SetXY(tx, ty);
        ModeMap[tx][ty] = piece;
    });
    moveLayer(block, centre, [this, block, tx, ty] {
        if (block) block->SetXY_FB(tx, ty);
        BlockMap[tx][ty] = block;
    });
    moveLayer(under, centre, [this, under, tx, ty] {
        if (under) under->SetXY_FB(tx, ty);
        DiBlockMap[tx][ty] = under;
    });
}

// Scrolls to the next nine rows once no block of a target type remains in the window, in either
// block layer.
void GameScene_Jelly::MapMoveUp() {
    // Only boards with rows left below the window.
    if (MinRow <= 8) return;
    int left = 0;
    for (int x = MinCol; x <= MaxCol; ++x)
        for (int y = MinRow; y <= MaxRow; ++y)
            for (const FruitBlock_Jelly* b : {DiBlockMap[x][y], BlockMap[x][y]}) {
                if (!b) continue;
                for (const JellyMuBiao* target : vecMuBiao)
                    if (target->MuType == b->GetType()) {
                        ++left;
                        // One match is enough: a block counts once even if several targets share
                        // its type.
                        break;
                    }
            }
    if (left > 0) return;
    // The rows coming into the window were never checked for a chain: check
    // them once they are in place, unless a turn or a chain has begun since.
    nodeBoard->runAction(Sequence::create(MoveBy::create(board::kWindowScroll, Vec2(0, 9 * CellHeight)),
                                          CallFunc::create([this] {
                                              if (vecSelFruits.empty() && ActionCount <= 0 && DownCount <= 0)
                                                  Test_HaveLink();
                                          })));
    // The bounds change at once, while the scroll still runs, so the delayed chain check scans the
    // new window. With MinRow 9 the window becomes rows 0 to 8.
    const int oldMin = MinRow;
    MaxRow = oldMin - 1;
    MinRow = oldMin - 9;
}

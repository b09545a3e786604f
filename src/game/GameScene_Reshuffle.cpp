// The possible-chain check, the reshuffle and the banner that ends a board with no chain left.
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"

using namespace engine;

namespace {

// Pieces in a chain the board must offer: a release of three is played.
constexpr std::size_t kPossibleChainLength = 3;

}  // namespace

bool GameScene_Jelly::FindPossibleChain(std::vector<Vec2>& chain) {
    if (!vecSelFruits.empty()) return false;
    // Depth-first over the join rule of the drag handler; a piece joins and
    // leaves as the handlers add it and step back off it, so a rim prop
    // recolours its neighbours only while it is in the candidate chain.
    std::function<bool()> grow = [&]() -> bool {
        if (vecSelFruits.size() == kPossibleChainLength) return true;
        const JellyMode* last = vecSelFruits.back();
        const int lx = last->GetX(), ly = last->GetY();
        for (int i = 0; i < 8; ++i) {
            const int x = lx + board::kNeighbourDx[i], y = ly + board::kNeighbourDy[i];
            if (!board::fingerReaches(*this, x, y)) continue;
            JellyMode* next = ModeMap[x][y];
            if (!next || vecSelFruits.contains(next) || !CellsLinked(lx, ly, x, y) || !TestIsAdd(next))
                continue;
            ProcessZhouWeiBianDJ(next, true);
            vecSelFruits.pushBack(next);
            const bool found = grow();
            vecSelFruits.popBack();
            ProcessZhouWeiBianDJ(next, true);
            if (found) {
                chain.insert(chain.begin(), Vec2(static_cast<float>(x), static_cast<float>(y)));
                return true;
            }
        }
        return false;
    };
    for (int x = MinCol; x <= MaxCol; ++x)
        for (int y = MinRow; y <= MaxRow; ++y) {
            if (!board::onGrid(x, y)) continue;
            JellyMode* start = ModeMap[x][y];
            if (!start || !StartsChain(*start)) continue;
            vecSelFruits.pushBack(start);
            const bool found = grow();
            vecSelFruits.popBack();
            if (found) {
                chain.insert(chain.begin(), Vec2(static_cast<float>(x), static_cast<float>(y)));
                return true;
            }
        }
    return false;
}

bool GameScene_Jelly::Test_HaveLink() {
    // A move is a chain the finger could draw, found with the handlers' own
    // start, join, fence and reach rules: a piece under ice or outside the
    // window never counts, and one the finger takes counts whatever the map
    // holds for its cell (link ice, count-down pieces).
    std::vector<Vec2> chain;
    if (FindPossibleChain(chain)) {
        for (const Vec2& cell : chain)
            VDEBUG("HaveLine  X:%f  Y:%f", static_cast<double>(cell.x), static_cast<double>(cell.y));
        VDEBUG("Have Line OK");
        NoLinkCount = 0;
        return true;
    }

    VDEBUG("Have Line NO");
    // After the win the bonus plays on by itself: its board is neither
    // reshuffled under the firing props nor ended as failed.
    if (blWin) return false;
    ++NoLinkCount;
    if (NoLinkCount < 4)
        ChongXinBuJu();
    else
        ShowNoMoreMatch();
    return false;
}

void GameScene_Jelly::ShowNoMoreMatch() {
    blPause = true;
    Sprite* banner = Sprite::create("no-more-match_jelly.png");
    if (!banner) {
        GameStore::setLevelInt(GameKeys::kScore, CurLevel, Score);
        on_ShowGameOver(0);
        return;
    }
    const float w = VisibleSize.width, h = VisibleSize.height;
    banner->setPosition(w + banner->getContentSize().width / 2, h / 2);
    addChild(banner, 40);
    banner->runAction(Sequence::create(MoveTo::create(0.8f, Vec2(w / 2, h / 2)), DelayTime::create(1.0f),
                                       CallFunc::create([this, banner] {
                                           banner->removeFromParent();
                                           GameStore::setLevelInt(GameKeys::kScore, CurLevel, Score);
                                           blPause = true;
                                           on_ShowGameOver(0);
                                       })));
}

void GameScene_Jelly::ChongXinBuJu() {
    Audio::instance().playEffect("chongxinbuju_jelly.mp3");
    ++ReshuffleCount;

    std::vector<std::pair<int, int>> cells;
    for (int x = MinCol; x <= MaxCol; ++x)
        for (int y = MinRow; y <= MaxRow; ++y)
            if (FruitMap[x][y] >= 0 && FruitMap[x][y] <= 10 && ModeMap[x][y]) cells.emplace_back(x, y);
    const long n = static_cast<long>(cells.size());
    for (long i = 0; i < n; ++i)
        std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(lrand48() % n)]);

    auto settled = [this] {
        --DownCount;
        if (DownCount <= 0 && blFillDone) Test_HaveLink();
    };
    int moved = 0;
    // Pairs in order; with an odd count the last cell keeps its piece.
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
        const auto [ax, ay] = cells[i];
        const auto [bx, by] = cells[i + 1];
        JellyMode* a = ModeMap[ax][ay];
        JellyMode* b = ModeMap[bx][by];
        const Vec2 atA = static_cast<Node*>(a)->getPosition(), atB = static_cast<Node*>(b)->getPosition();
        DownCount += 2;
        a->runAction(Sequence::create(MoveTo::create(board::kReshuffleSwap, atB), CallFunc::create(settled)));
        b->runAction(Sequence::create(MoveTo::create(board::kReshuffleSwap, atA), CallFunc::create(settled)));
        ModeMap[ax][ay] = b;
        ModeMap[bx][by] = a;
        b->SetXY(ax, ay);
        a->SetXY(bx, by);
        FruitMap[ax][ay] = b->GetType();
        FruitMap[bx][by] = a->GetType();
        ++moved;
    }
    // Nothing could move (one piece or none): check again at once rather than wait for a move.
    if (moved == 0 && DownCount <= 0 && blFillDone) Test_HaveLink();
}

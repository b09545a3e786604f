// The chain's preview while the finger is down: new-prop hints, props to fire and the cells they reach.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/BoardCells.h"
#include "game/ChainColour.h"
#include "game/GameScene_Jelly.h"
#include "game/PlaceHolder.h"
#include "services/My_Class.h"

using namespace engine;

namespace {

const char* const kLineHintFile = "play_effect_tishishengcheng01.csb";
const char* const kAreaHintFile = "play_effect_tishishengcheng02.csb";
const char* const kReachFile = "play_effect_teshulianxian_tishi.csb";

constexpr int kPreviewZ = 26;
constexpr int kHintZ = 24;
constexpr int kReachZ = 27;

// Chain indexes that earn a line prop, and those that earn an area or colour prop.
bool earnsLineProp(std::size_t i) {
    return i == 6 || i == 14 || i == 23 || i == 30 || i == 34;
}
bool earnsAreaProp(std::size_t i) {
    return i == 10 || i == 18 || i == 26 || i == 32;
}

// The cell index nearest to a board coordinate.
int cellOf(float v, float origin, float size) {
    return static_cast<int>(std::lround((v - origin) / size));
}

bool isLineOrArea(FruitDJ_Jelly dj) {
    return dj == DJ_Heng || dj == DJ_Shu || dj == DJ_ZhouWei;
}

// A preview of dj for a piece of that colour, standing at the cell of piece
// at. The same preview of the rebuild before is kept on the board as it is.
DaoJu_Jelly* addPreview(GameScene_Jelly& g, FruitDJ_Jelly dj, FruitType_Jelly colour, const JellyMode* at) {
    const int x = at->GetX(), y = at->GetY();
    for (std::size_t i = 0; i < g.vecOldDaoJu.size(); ++i) {
        DaoJu_Jelly* old = g.vecOldDaoJu[i];
        if (old->DJKind == dj && old->DJColor == colour && old->DJX == x && old->DJY == y) {
            g.vecNewDaoJu.pushBack(old);
            g.vecOldDaoJu.erase(i);
            return g.vecNewDaoJu.back();
        }
    }
    DaoJu_Jelly* preview = DaoJu_Jelly::create(dj, colour);
    if (!preview) return nullptr;
    preview->DJX = x;
    preview->DJY = y;
    preview->setPosition(at->getPosition());
    g.nodeBoard->addChild(preview, kPreviewZ);
    g.vecNewDaoJu.pushBack(preview);
    return preview;
}

// Takes the previews of the rebuild before off the board when no new one
// matched them.
void dropOldPreviews(GameScene_Jelly& g) {
    for (DaoJu_Jelly* old : g.vecOldDaoJu) old->removeFromParentAndCleanup(true);
    g.vecOldDaoJu.clear();
}

}  // namespace

void GameScene_Jelly::DrawNewDaoJu() {
    for (Node* hint : vecNewDJNodes) hint->removeFromParentAndCleanup(true);
    vecNewDJNodes.clear();
    for (std::size_t i = 0; i < vecSelFruits.size(); ++i) {
        const bool line = earnsLineProp(i);
        if (!line && !earnsAreaProp(i)) continue;
        Node* hint = My_Class::RunCsbAction(nodeBoard, line ? kLineHintFile : kAreaHintFile,
                                            vecSelFruits[i]->getPosition(), true, 0, 0.9f, kHintZ, 0, nullptr,
                                            nullptr);
        const bool odd = (lrand48() % 2) == 1;
        if (line)
            hint->setTag(odd ? DJ_Shu : DJ_Heng);
        else
            hint->setTag(odd ? DJ_TongSe : DJ_ZhouWei);
        vecNewDJNodes.pushBack(hint);
    }
}

void GameScene_Jelly::DrawSelectDJ() {
    for (DaoJu_Jelly* preview : vecNewDaoJu) {
        if (board::onGrid(preview->DJX, preview->DJY)) {
            JellyMode* owner = ModeMap[preview->DJX][preview->DJY];
            if (owner && owner->GetDJType() != DJ_None) owner->SetDaoJuVisible(true);
        }
        // Kept until the new previews are known: an unchanged one stays.
        vecOldDaoJu.pushBack(preview);
    }
    vecNewDaoJu.clear();
    for (JellyMode* p : vecDJFruits)
        if (p->GetType() == FT_Holder) p->removeFromParentAndCleanup(true);
    vecDJFruits.clear();

    const std::size_t n = vecSelFruits.size();
    if (n == 0) {
        dropOldPreviews(*this);
        return;
    }

    // Line and area props move toward the end of the chain (before the win):
    // two line props per cell from the last one back, one area prop per cell.
    std::size_t lines = 0, areas = 0;
    for (std::size_t k = 0; k < n; ++k) {
        JellyMode* p = vecSelFruits[k];
        const FruitDJ_Jelly dj = p->GetDJType();
        if (dj == DJ_Heng || dj == DJ_Shu) {
            const JellyMode* t = blWin ? p : vecSelFruits[n - 1 - lines / 2];
            if (addPreview(*this, ConvertDJ(dj, t->GetX(), t->GetY(), true), p->GetType(), t))
                p->SetDaoJuVisible(false);
            ++lines;
        } else if (dj == DJ_ZhouWei) {
            ++areas;
            const JellyMode* t = blWin ? p : vecSelFruits[n - areas];
            if (addPreview(*this, DJ_ZhouWei, p->GetType(), t)) p->SetDaoJuVisible(false);
        } else if (dj == DJ_TongSe) {
            addPreview(*this, DJ_TongSe, p->GetType(), p);
        }
    }

    // Highlights are matched to the new reach by cell after the walk.
    RefVector<Node> oldHighlights;
    oldHighlights.swap(vecSelDJSprites);

    // Previews added on the way are walked too: that is the chain reaction.
    FruitType_Jelly colour = FT_None;
    for (std::size_t i = 0; i < vecNewDaoJu.size(); ++i) {
        const DaoJu_Jelly* preview = vecNewDaoJu[i];
        const int x = preview->DJX, y = preview->DJY;
        switch (preview->DJKind) {
            case DJ_Heng:
                for (int col = MinCol; col <= MaxCol; ++col) AddFruitFromVec(Vec2(col, y), DJ_Heng, FT_None);
                break;
            case DJ_Shu:
                for (int row = MinRow; row <= MaxRow; ++row) AddFruitFromVec(Vec2(x, row), DJ_Shu, FT_None);
                break;
            case DJ_ZhouWei:
                for (int k = 0; k < 8; ++k)
                    AddFruitFromVec(Vec2(x + board::kNeighbourDx[k], y + board::kNeighbourDy[k]), DJ_ZhouWei,
                                    FT_None);
                break;
            case DJ_TongSe:
                if (colour == FT_None) colour = board::chainColour(vecSelFruits);
                for (int col = MinCol; col <= MaxCol; ++col)
                    for (int row = MinRow; row <= MaxRow; ++row)
                        AddFruitFromVec(Vec2(col, row), DJ_TongSe, colour);
                break;
            default:
                break;
        }
    }

    dropOldPreviews(*this);

    // A cell still reached keeps its highlight running; the others get new ones.
    std::vector<Node*> oldAt(kCols * kRows, nullptr);
    auto slot = [&](const Vec2& at) -> Node** {
        const int x = cellOf(at.x, OriginX, CellWidth), y = cellOf(at.y, OriginY, CellHeight);
        return board::onGrid(x, y) ? &oldAt[static_cast<std::size_t>(x * kRows + y)] : nullptr;
    };
    for (Node* h : oldHighlights)
        if (Node** s = slot(h->getPosition()); s && !*s) *s = h;
    for (JellyMode* reached : vecDJFruits) {
        const Vec2 at = reached->getPosition() - Vec2(0, CellHeight * reached->getAnchorPoint().y);
        Node** s = slot(at);
        if (s && *s && (*s)->getPosition() == at) {
            vecSelDJSprites.pushBack(*s);
            *s = nullptr;
        } else {
            vecSelDJSprites.pushBack(
                My_Class::RunCsbAction(nodeBoard, kReachFile, at, true, 0, 1, kReachZ, 0, nullptr, nullptr));
        }
    }
    for (Node* h : oldHighlights)
        if (!vecSelDJSprites.contains(h)) h->removeFromParentAndCleanup(true);
}

FruitDJ_Jelly GameScene_Jelly::ConvertDJ(FruitDJ_Jelly dj, int x, int y, bool preview) {
    if (dj != DJ_Heng && dj != DJ_Shu) return dj;
    const FruitDJ_Jelly other = dj == DJ_Heng ? DJ_Shu : DJ_Heng;
    if (!preview || blWin) {
        // Never sweep the same row or the same column twice.
        for (const DaoJu_Jelly* p : vecNewDaoJu) {
            if (dj == DJ_Heng && p->DJKind == DJ_Heng && p->DJY == y) return other;
            if (dj == DJ_Shu && p->DJKind == DJ_Shu && p->DJX == x) return other;
        }
        return dj;
    }
    // A second line prop on the same cell with the same direction makes a cross.
    for (std::size_t i = vecNewDaoJu.size(); i-- > 0;) {
        const DaoJu_Jelly* p = vecNewDaoJu[i];
        if (p->DJKind != DJ_Heng && p->DJKind != DJ_Shu) continue;
        return p->DJKind == dj && p->DJX == x && p->DJY == y ? other : dj;
    }
    return dj;
}

void GameScene_Jelly::AddFruitFromVec(const Vec2& cell, FruitDJ_Jelly dj, FruitType_Jelly colour) {
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    if (!board::onGrid(x, y) || !board::inWindow(*this, x, y)) return;

    JellyMode* piece = ModeMap[x][y];
    if (!piece) {
        // Obstacle cells without a piece get an invisible stand-in so they are
        // highlighted now and hit when the props fire; one per cell.
        if (isLineOrArea(dj) && BlockMap[x][y] && !board::holderMarked(*this, x, y)) {
            if (JellyMode* holder = board::addPlaceHolder(*this, BlockMap[x][y], x, y))
                vecDJFruits.pushBack(holder);
        }
        return;
    }

    const FruitType_Jelly kind = piece->GetType();
    if (kind == FT_DjMao || kind == FT_FromMode || kind == FT_FromToMode) return;
    if (vecSelFruits.contains(piece) || vecDJFruits.contains(piece)) return;
    const FruitDJ_Jelly own = piece->GetDJType();
    if (dj == DJ_TongSe && (own == DJ_TongSe || own == DJ_LianJie || kind != colour)) return;

    vecDJFruits.pushBack(piece);
    if (isLineOrArea(own)) {
        if (addPreview(*this, ConvertDJ(own, x, y, false), kind, piece)) piece->SetDaoJuVisible(false);
    } else if (own == DJ_TongSe) {
        addPreview(*this, DJ_TongSe, kind, piece);
    }
}

// Board population: grids, geometry, pieces, blocks, fences, floor and target counters.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/io/TmxMap.h"
#include "engine/sprite/Sprite.h"
#include "game/BoardValues.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelSource.h"

using namespace engine;

namespace {

bool inGrid(int x, int y) {
    return x >= 0 && x < GameScene_Jelly::kCols && y >= 0 && y < GameScene_Jelly::kRows;
}

// A fence tile: the value it writes and whether it covers a second cell.
struct FenceTile {
    int value;
    bool pair;
};

// Matches a tile id against one layer's six fence ids and leaves out untouched when it returns
// false. With single = 24, ids 24 and 25 give strength 1, 28 and 29 give 2, 32 and 33 give 99, the
// odd ones being pairs.
bool fenceTile(uint32_t id, uint32_t single, FenceTile* out) {
    // Ids come in (single, pair) couples, 4 apart per strength: 1, 2, 99.
    static const int values[3] = {1, 2, 99};
    // Most cells have no fence (id 0): one test turns them away.
    if (id - single >= 4 * 3) return false;
    for (int k = 0; k < 3; ++k) {
        uint32_t base = single + 4 * k;
        if (id == base || id == base + 1) {
            *out = {values[k], id == base + 1};
            return true;
        }
    }
    // Reached by ids inside the range that lie 2 or 3 past a base, such as 26 when single is 24.
    return false;
}

bool between(int c, int lo, int hi) {
    return c >= lo && c <= hi;
}

}  // namespace

// Fills the board in a fixed order: layout codes and fences first, then geometry from those codes,
// then path colours written over them, then the nodes. The grids are cleared before the map is
// loaded, so a failed load leaves an empty board rather than a stale one.
void GameScene_Jelly::add_Fruits() {
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            FruitMap[x][y] = HengLineMap[x][y] = ShuLineMap[x][y] = board::kNoCell;
            ModeMap[x][y] = nullptr;
            DiBlockMap[x][y] = BlockMap[x][y] = nullptr;
            HengLineSprites[x][y] = ShuLineSprites[x][y] = nullptr;
        }

    // Without its map the board would be played without its fences.
    if (!LevelMap && !loadLevelMap()) return;
    const TmxMap& map = *LevelMap;
    const LevelSource& source = LevelSource::current();

    // Cells "x#y#code" joined by "^", read in place: a full board has hundreds,
    // and a list of pieces for each would cost more than the reading.
    const std::string row = source.tileRow(CurLevel);
    // The loop may run with start equal to the size, so an empty row or a trailing "^" gives one
    // empty cell, which the field test skips.
    for (std::size_t start = 0; start <= row.size();) {
        std::size_t end = row.find('^', start);
        if (end == std::string::npos) end = row.size();
        const std::size_t first = row.find('#', start);
        // Searching for the second "#" only when the first lies inside this cell keeps a short
        // cell from borrowing its neighbour's separators.
        const std::size_t second = first < end ? row.find('#', first + 1) : std::string::npos;
        const char* text = row.c_str();
        const std::size_t cellStart = start;
        // Advanced before any continue, otherwise a skipped cell would be read forever.
        start = end + 1;
        if (second >= end) continue;  // fewer than three fields
        // A number stops at the first character that is not part of it, so
        // each field reads the same in place as cut out.
        int x = std::atoi(text + cellStart), y = std::atoi(text + first + 1),
            code = std::atoi(text + second + 1);
        if (!inGrid(x, y)) {
            VLOG("level %d: cell %d,%d outside the board", CurLevel, x, y);
            continue;
        }
        // Until populateCell runs, FruitMap holds what to build; afterwards it holds the colour or
        // state of the cell. A cell listed twice keeps its last code.
        FruitMap[x][y] = code + board::kLayoutCode;
    }

    const TmxLayer* heng = map.layer("heng");
    const TmxLayer* shu = map.layer("shu");
    for (int x = 0; x < kCols; ++x)
        for (int t = 0; t < kRows; ++t) {
            // Map rows count from the top and board rows from the bottom, so t = 0 is row kRows -
            // 1.
            const int y = kRows - 1 - t;
            FenceTile fence;
            // A pair fence also sits on the bottom edge (the next cell down's top).
            if (fenceTile(heng->tileAt(x, t), 24, &fence)) {
                HengLineMap[x][y] = fence.value;
                // The cell below is visited next, so a fence tile of its own replaces the value
                // written here. The same holds for the column to the right in the shu layer.
                if (fence.pair && inGrid(x, y - 1)) HengLineMap[x][y - 1] = fence.value;
            }
            if (fenceTile(shu->tileAt(x, t), 26, &fence)) {
                ShuLineMap[x][y] = fence.value;
                // A shu fence stands on the left edge of its cell, so the right edge of this one
                // is stored as the next column's.
                if (fence.pair && inGrid(x + 1, y)) ShuLineMap[x + 1][y] = fence.value;
            }
        }

    computeGeometry();
    GetVec_FromTmxObj(map);
    // map refers to the object released here, so nothing below may use it.
    LevelMap.reset();
    markPathCells();
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) populateCell(x, y);
    // Must follow the cell loop, because populateCell adds the obstacles it builds to TargetCount.
    addTargets();
    scrollToTop();
}

// Finds the rectangle of cells with a positive code and the screen position of cell 0,0 that
// centres it. populateCell places every node from OriginX and OriginY, so this has to run first.
void GameScene_Jelly::computeGeometry() {
    bool any = false;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            if (FruitMap[x][y] <= 0) continue;
            // The first occupied cell seeds all four bounds, since they may still hold values from
            // before.
            if (!any) {
                MinCol = MaxCol = x;
                MinRow = MaxRow = y;
                any = true;
            }
            MinCol = std::min(MinCol, x);
            MaxCol = std::max(MaxCol, x);
            MinRow = std::min(MinRow, y);
            MaxRow = std::max(MaxRow, y);
        }
    if (!any) MinCol = MaxCol = MinRow = MaxRow = 0;
    TopRow = MaxRow;
    const int cols = MaxCol - MinCol + 1, rows = MaxRow - MinRow + 1;
    const float w = VisibleSize.width, h = VisibleSize.height;

    // OriginX is the centre of column 0, even when that column is unused. With w = 700, cells 70
    // wide and columns 1 to 8, it is 70 + 35 - 70 = 35, so column 1 is centred at 105 and both
    // margins are 70.
    OriginX = (w - cols * CellWidth) / 2 + CellWidth / 2 - MinCol * CellWidth;
    // Height is capped at nine rows, so a taller board starts where a nine-row one would and
    // scrollToTop brings its upper part into view.
    OriginY = (h - (rows > 9 ? 9 : rows) * CellHeight) / 2;

    // Keep tall boards clear of the HUD.
    float hudBottom = nodeDing ? nodeDing->getPositionY() - nodeDing->getContentSize().height / 2 : h;
    if (OriginY + rows * CellHeight > hudBottom + 20 && rows >= 8) {
        OriginY -= 35;
        if (rows == 9) BoardScale = 0.8f;
    }
}

// Replaces the codes of path cells with painted codes that populateCell turns into colours. A path
// containing a 136 cell uses index 0 throughout; any other path k uses index k + 1, so path 2 asks
// for colourAt(3).
void GameScene_Jelly::markPathCells() {
    for (std::size_t k = 0; k < vecPaths.size(); ++k) {
        const std::vector<Vec2>& path = vecPaths[k];
        bool countdown = false;
        // The whole path is scanned before anything is written, because the 136 cell may be
        // anywhere along it.
        for (const Vec2& p : path) {
            int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            countdown = countdown || (inGrid(x, y) && FruitMap[x][y] == 136);
        }
        for (const Vec2& p : path) {
            int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            if (!inGrid(x, y)) continue;
            if (countdown) {
                // The 136 cell keeps its code so that populateCell still builds the count-down
                // piece there.
                if (FruitMap[x][y] != 136) FruitMap[x][y] = board::kPaintedCell;
            } else {
                FruitMap[x][y] = board::kPaintedCell + 1 + static_cast<int>(k);
            }
        }
    }
}

// Maps a position in the level's colour list to a piece type, and gives a usable colour for any
// index, even with an empty list.
int GameScene_Jelly::colourAt(int i) const {
    if (LevelColors.empty()) return FT_Fruit1;
    if (i < 0 || i >= static_cast<int>(LevelColors.size())) {
        // More paths or count-down pieces than colours: reuse the first.
        VLOG("level %d: colour %d of %d asked for", CurLevel, i, static_cast<int>(LevelColors.size()));
        return LevelColors[0];
    }
    return LevelColors[static_cast<std::size_t>(i)];
}

void GameScene_Jelly::populateCell(int x, int y) {
    // Every branch below tests this copy, because FruitMap is overwritten along the way and one
    // code can match several branches. Code 109 builds one layer of land, a fruit piece and two
    // layers of ice, and ends as kFixed.
    const int c = FruitMap[x][y];
    // Most cells of a board are empty: no code below 102 but -1 builds anything.
    if (c < 102 && c != -1 && HengLineMap[x][y] <= 0 && ShuLineMap[x][y] <= 0) return;
    const float px = OriginX + x * CellWidth, py = OriginY + y * CellHeight;
    const Vec2 cell(px, py), bottom(px, py - CellHeight / 2);
    const bool hidden = !vecHideImgs.empty();

    // Stores nothing itself: the caller puts the result, which may be null, in DiBlockMap or
    // BlockMap, so land and a cover can share a cell.
    auto addBlock = [&](FruitType_Jelly type, int layers, int z) -> FruitBlock_Jelly* {
        FruitBlock_Jelly* block = FruitBlock_Jelly::create(type, layers);
        if (!block) return nullptr;
        block->SetXY_FB(x, y);
        block->setPosition(cell);
        nodeBoard->addChild(block, z);
        return block;
    };
    auto addPiece = [&](FruitType_Jelly type, bool onBottom) -> JellyMode* {
        JellyMode* piece = JellyMode::create(type);
        if (!piece) return nullptr;
        piece->SetXY(x, y);
        if (onBottom) {
            piece->setPosition(bottom);
            piece->setAnchorPoint(Vec2(0.5f, 0));
        } else {
            piece->setPosition(cell);
        }
        nodeBoard->addChild(piece, 15);
        ModeMap[x][y] = piece;
        return piece;
    };
    // A negative entry means the level has no such target, and it must stay negative because
    // addTargets skips it on that sign.
    auto count = [&](int code) {
        if (TargetCount[code] >= 0) ++TargetCount[code];
    };
    auto layersOf = [&](std::initializer_list<int> two) {
        for (int v : two)
            if (c == v) return 2;
        return 1;
    };

    // Land under the piece; 149 is land under a piece of the first colour (a tutorial chain on land).
    if (between(c, 103, 104) || between(c, 107, 110) || between(c, 113, 116) || between(c, 145, 148) ||
        c == 149) {
        // Odd codes give one layer and even codes two: 103 gives one, 104 two.
        DiBlockMap[x][y] = addBlock(FT_Land, c % 2 ? 1 : 2, 14);
        count(FT_Land);
    }

    // A fruit piece.
    if (between(c, 102, 116) || c >= board::kPaintedCell || between(c, 142, 144) || c == 149) {
        // A painted code carries its colour index and takes no random draw. Other cells draw only
        // when ColorCount is positive, which also avoids a modulo by zero.
        int colour;
        if (c >= board::kPaintedCell)
            colour = colourAt(c - board::kPaintedCell);
        else
            colour = colourAt(ColorCount > 0 ? static_cast<int>(lrand48() % ColorCount) : 0);
        // Fixed-colour cells still take their draw, so the rest of the board
        // drawn from a seed does not depend on them.
        if (between(c, 142, 144)) colour = colourAt(c - 142);
        if (c == 149) colour = colourAt(0);
        addPiece(static_cast<FruitType_Jelly>(colour), true);
        // For 105 to 116 the ice branches below end with kFixed, so the colour stays only on
        // pieces without a cover.
        if (c != 105 && c != 106 && c != 111 && c != 112) FruitMap[x][y] = colour;
        if (hidden) DiBlockMap[x][y] = addBlock(FT_HideImg, 1, 14);
    }

    if (c == 120) {
        addPiece(FT_DjMao, true);
        FruitMap[x][y] = 21;
        ++MaoCount;
    } else if (c == 121) {
        addPiece(FT_FromMode, false);
        FruitMap[x][y] = board::kFromModeCell;
        ++MaoCount;
    } else if (c == 122) {
        addPiece(FT_FromToMode, false);
        FruitMap[x][y] = board::kFixed;
    } else if (c == 136) {
        // Count-down pieces take successive colours in fill order, column by column and bottom to
        // top within each. The index moves on even if a piece could not be created.
        int colour = colourAt(ModeCountIndex);
        if (JellyMode* piece = addPiece(static_cast<FruitType_Jelly>(colour), true)) {
            piece->SetMaxCount(ModeCountStart);
            vecModeCount.pushBack(piece);
        }
        FruitMap[x][y] = blModeCountAuto ? colour : board::kFixed;
        ++ModeCountIndex;
        count(FT_ModeCount);
    } else if (between(c, 105, 110)) {
        BlockMap[x][y] = addBlock(FT_Ice, layersOf({106, 109, 110}), 16);
        FruitMap[x][y] = board::kFixed;
        count(FT_Ice);
    } else if (between(c, 111, 116)) {
        BlockMap[x][y] = addBlock(FT_LinkIce, layersOf({112, 115, 116}), 16);
        FruitMap[x][y] = board::kFixed;
        count(FT_LinkIce);
    } else if (c == 117 || c == 118 || between(c, 145, 148)) {
        // Codes 145 to 148 combine this block with land from above: 145 has one layer of each, 146
        // two of land, 147 two of block, 148 two of both.
        BlockMap[x][y] = addBlock(FT_NiKuai, layersOf({118, 147, 148}), 15);
        FruitMap[x][y] = board::kFixed;
        count(FT_NiKuai);
        if (hidden) DiBlockMap[x][y] = addBlock(FT_HideImg, 1, 14);
    } else if (c == 119) {
        BlockMap[x][y] = addBlock(FT_GuaiWu, 1, 15);
        FruitMap[x][y] = board::kFixed;
        count(FT_GuaiWu);
    } else if (c == 141) {
        // The cell holds no piece, but kEmpty still earns it a floor tile below.
        FruitMap[x][y] = board::kEmpty;
        ModeMap[x][y] = nullptr;
    }

    if (HengLineMap[x][y] > 0) {
        // Test_LineLink reads HengLineMap, not the sprite, so the fence blocks even when its
        // sprite could not be created.
        if (FruitLine_Jelly* fence = FruitLine_Jelly::create(HengLineMap[x][y], 0)) {
            fence->setPosition(px, py + CellHeight / 2);
            nodeBoard->addChild(fence, 16);
            HengLineSprites[x][y] = fence;
        }
    }
    if (ShuLineMap[x][y] > 0) {
        if (FruitLine_Jelly* fence = FruitLine_Jelly::create(ShuLineMap[x][y], 1)) {
            fence->setPosition(px - CellWidth / 2, py);
            nodeBoard->addChild(fence, 16);
            ShuLineSprites[x][y] = fence;
        }
    }

    // Runs last because it depends on what the branches above built; a cell with only a fence and
    // no kEmpty state gets no floor.
    if (ModeMap[x][y] || BlockMap[x][y] || DiBlockMap[x][y] || FruitMap[x][y] == board::kEmpty) {
        Sprite* floor = Sprite::create((x + y) % 2 == 0 ? "di1_jam.png" : "di2_jam.png");
        floor->setPosition(cell);
        floor->setScale(0.94f);
        nodeBoard->addChild(floor, 12);
    }
}

void GameScene_Jelly::addTargets() {
    int n = 0;
    // The total is needed first, since each AddMuBiao_Jelly call receives it along with its own
    // position, counted from 1.
    for (int t : TargetCount) n += t >= 0 ? 1 : 0;
    int k = 0;
    for (int i = 0; i < kTargetCodes; ++i) {
        if (TargetCount[i] < 0) continue;
        // Target codes up to 9 are one-based places in the level's colour list, so code 2 shows
        // colourAt(1); higher codes are passed on as they are.
        int kind = i <= 9 ? colourAt(i - 1) : i;
        AddMuBiao_Jelly(n, ++k, kind, TargetCount[i]);
    }
}

// Moves a tall board down to show its top rows and narrows MinRow and MaxRow to those nine. With
// TopRow = 17, k is 2, the board moves nine rows and the window becomes 9 to 17. The bounds change
// at once, while the move takes 1.2 seconds.
void GameScene_Jelly::scrollToTop() {
    if (TopRow <= 9) return;
    int k = (TopRow + 1) / 9;
    nodeBoard->runAction(MoveBy::create(1.2f, Vec2(0, -(k - 1) * 9 * CellHeight)));
    MinRow = TopRow - 8;
    MaxRow = TopRow;
}

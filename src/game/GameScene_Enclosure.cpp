// Pieces a released chain closes in: marked in vecDJFruits, with stand-ins for block cells without a piece.
#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "game/GameScene_Jelly.h"
#include "game/PlaceHolder.h"

using namespace engine;

// Marks a cell when the chain has pieces on both sides of it in its row and in its column; the
// outline need not be closed. With (3,2), (2,3), (3,4) and (4,3) ahead of the last piece, (3,3) is
// enclosed.
void GameScene_Jelly::GetFruitInQuan() {
    const std::size_t n = vecSelFruits.size();
    if (n < 2) return;

    // Extent of the chain (its last piece left out) along each row and column.
    int rowMin[kRows], rowMax[kRows], colMin[kCols], colMax[kCols];
    // A row or column the chain never touches keeps these values and fails the strict comparisons
    // below.
    std::fill(rowMin, rowMin + kRows, INT_MAX);
    std::fill(rowMax, rowMax + kRows, INT_MIN);
    std::fill(colMin, colMin + kCols, INT_MAX);
    std::fill(colMax, colMax + kCols, INT_MIN);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const int x = vecSelFruits[i]->GetX(), y = vecSelFruits[i]->GetY();
        if (x < 0 || x >= kCols || y < 0 || y >= kRows) continue;
        rowMin[y] = std::min(rowMin[y], x);
        rowMax[y] = std::max(rowMax[y], x);
        colMin[x] = std::min(colMin[x], y);
        colMax[x] = std::max(colMax[x], y);
    }

    for (int x = MinCol + 1; x <= MaxCol - 1; ++x)
        for (int y = MinRow + 1; y <= MaxRow - 1; ++y) {
            // Cells that are absent or waiting to be filled have nothing to mark.
            if (FruitMap[x][y] < 0) continue;
            const bool enclosed = rowMin[y] < x && x < rowMax[y] && colMin[x] < y && y < colMax[x];
            if (!enclosed) continue;
            VDEBUG("x:%d  y:%d", x, y);
            if (JellyMode* piece = ModeMap[x][y]) {
                const FruitType_Jelly kind = piece->GetType();
                if (kind == FT_DjMao || kind == FT_FromMode || kind == FT_FromToMode) continue;
                // The list may already hold this piece; it is entered once.
                if (!vecDJFruits.contains(piece)) vecDJFruits.pushBack(piece);
            } else if (BlockMap[x][y] && !board::holderMarked(*this, x, y)) {
                if (JellyMode* holder = board::addPlaceHolder(*this, BlockMap[x][y], x, y))
                    vecDJFruits.pushBack(holder);
            }
        }
}

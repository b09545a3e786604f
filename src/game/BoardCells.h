// Cell helpers shared by the board concerns: the neighbour order and the window test.
#pragma once

#include "game/BoardValues.h"
#include "game/GameScene_Jelly.h"

namespace board {

// The eight neighbours of a cell, in the order every search walks them:
// left, upper left, up, upper right, right, lower right, down, lower left.
constexpr int kNeighbourDx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kNeighbourDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// Column and row of a cell held as a point of two whole numbers.
inline int cellX(const engine::Vec2& cell) {
    return static_cast<int>(cell.x);
}
inline int cellY(const engine::Vec2& cell) {
    return static_cast<int>(cell.y);
}

// The cell lies on the grids (9 columns by 27 rows).
inline bool onGrid(int x, int y) {
    return x >= 0 && x < GameScene_Jelly::kCols && y >= 0 && y < GameScene_Jelly::kRows;
}

// The cell lies inside the level's playable window.
inline bool inWindow(const GameScene_Jelly& game, int x, int y) {
    return x >= game.MinCol && x <= game.MaxCol && y >= game.MinRow && y <= game.MaxRow;
}

// Ice locks the piece under it: no chain can take it.
inline bool iceLocked(const GameScene_Jelly& game, int x, int y) {
    const FruitBlock_Jelly* block = game.BlockMap[x][y];
    return block && block->GetType() == FT_Ice;
}

// The finger may take the piece in this cell into a chain, as far as the
// cell goes: on the grids, inside the window and not locked by ice.
inline bool fingerReaches(const GameScene_Jelly& game, int x, int y) {
    return onGrid(x, y) && inWindow(game, x, y) && !iceLocked(game, x, y);
}

}  // namespace board

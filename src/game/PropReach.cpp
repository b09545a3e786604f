// The cells each prop kind sweeps, kept apart from the board so the spread can be checked alone.
#include "game/PropReach.h"

#include <cstdlib>

#include "game/BoardCells.h"

namespace props {

namespace {

// The limits themselves count as inside. The area blast relies on this test because neighbours of
// an edge cell can lie off the window: fired in a corner, it keeps three of the eight.
bool inside(const Window& w, int x, int y) {
    return x >= w.minCol && x <= w.maxCol && y >= w.minRow && y <= w.maxRow;
}

}  // namespace

std::vector<ReachCell> reachOf(FruitDJ_Jelly dj, int x, int y, const Window& window) {
    std::vector<ReachCell> cells;
    switch (dj) {
        case DJ_Heng:
            // The firing cell is part of the sweep with index 0. Fired at x = 4, column 1 gets 3 *
            // 0.6 = 1.8 and so clears 1.8 * 0.12 = 0.216 seconds later. The row y is used as
            // given, without a window test.
            for (int c = window.minCol; c <= window.maxCol; ++c)
                cells.push_back({c, y, static_cast<float>(std::abs(x - c)) * kLineSpread});
            break;
        case DJ_Shu:
            for (int r = window.minRow; r <= window.maxRow; ++r)
                cells.push_back({x, r, static_cast<float>(std::abs(y - r)) * kLineSpread});
            break;
        case DJ_ZhouWei:
            for (int i = 0; i < 8; ++i) {
                const int nx = x + board::kNeighbourDx[i], ny = y + board::kNeighbourDy[i];
                if (inside(window, nx, ny)) cells.push_back({nx, ny, 0});
            }
            break;
        case DJ_TongSe:
            for (int c = window.minCol; c <= window.maxCol; ++c)
                for (int r = window.minRow; r <= window.maxRow; ++r) cells.push_back({c, r, 0});
            break;
        default:
            break;
    }
    return cells;
}

}  // namespace props

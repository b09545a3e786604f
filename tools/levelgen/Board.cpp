// Refill reachability of a board (see Board.h).
#include "Board.h"

#include <algorithm>

namespace levelgen {

namespace {

// Layout codes of cells whose occupant neither falls nor lets pieces through while it stands.
bool blockCode(int code) {
    return (code >= 5 && code <= 19) || code == 36 || (code >= 45 && code <= 48);
}

// A snapshot for one check: unbreakable fences are copied into per-edge flags and the column range
// is measured once, while cell codes are read through the reference. Build a new one after the
// level's fences change.
struct View {
    const LevelDesign& lv;
    bool blocksCap = false;
    // Marks the edge between (x,y) and (x,y+1); shu99[x][y] marks the edge between (x-1,y) and
    // (x,y).
    bool heng99[kCols][kRows] = {};
    bool shu99[kCols][kRows] = {};
    int minCol = kCols, maxCol = -1;

    View(const LevelDesign& l, bool caps) : lv(l), blocksCap(caps) {
        for (const Fence& f : l.fences)
            if (f.value == 99) (f.horizontal ? heng99 : shu99)[f.cell.x][f.cell.y] = true;
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y)
                if (l.code[x][y] != 0) {
                    minCol = std::min(minCol, x);
                    maxCol = std::max(maxCol, x);
                }
    }
    // Off-board positions read as missing cells, so neighbours can be queried without a range
    // check.
    int code(int x, int y) const {
        if (x < 0 || x >= kCols || y < 0 || y >= kRows) return 0;
        return lv.code[x][y];
    }
    // With blocksCap set, blocks act as walls: they cap the cells below and, not being playable,
    // are not reported as unfed themselves.
    bool permanent(int x, int y) const {
        return code(x, y) == 1 || code(x, y) == 22 || (blocksCap && blockCode(code(x, y)));
    }
    bool playable(int x, int y) const { return code(x, y) != 0 && !permanent(x, y); }
    // Step between orthogonal neighbours blocked by an unbreakable fence.
    bool blocked(int ax, int ay, int bx, int by) const {
        // A step (3,5) to (3,4) reads heng99[3][4]; a step (2,5) to (3,5) reads shu99[3][5]. The
        // order of the two cells does not matter.
        if (ax == bx) return heng99[ax][std::min(ay, by)];
        return shu99[std::max(ax, bx)][ay];
    }
    // A diagonal has two L-shaped routes, through (bx,ay) or through (ax,by). One free route is
    // enough; the slide is shut when both are cut.
    bool diagonalOpen(int ax, int ay, int bx, int by) const {
        bool viaB = blocked(ax, ay, bx, ay) || blocked(bx, ay, bx, by);
        bool viaA = blocked(ax, ay, ax, by) || blocked(ax, by, bx, by);
        return !(viaA && viaB);
    }
};

std::vector<Cell> unfedCellsWith(const LevelDesign& level, bool blocksCap) {
    View v(level, blocksCap);
    int top = -1;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            if (level.code[x][y] != 0) top = std::max(top, y);
    std::vector<Cell> unfed;
    if (top < 0) return unfed;

    // Portal exit -> entrance.
    std::vector<std::pair<Cell, Cell>> portals;
    for (const MapObject& p : level.portals)
        if (p.cells.size() == 2) portals.push_back({p.cells[1], p.cells[0]});

    // Windows from the top down: the top nine rows first, then nine rows lower each scroll.
    for (int maxRow = top; maxRow >= 0; maxRow -= 9) {
        // With top 12 the windows are rows 12 to 4, then 3 to 0; the last one may be shorter than
        // nine rows.
        int minRow = std::max(0, maxRow - 8);
        // Starts empty for each window, so a window must feed itself from its own top row and gets
        // nothing from the one above.
        bool fed[kCols][kRows] = {};
        auto inWindow = [&](int x, int y) {
            return y >= minRow && y <= maxRow && x >= v.minCol && x <= v.maxCol;
        };
        auto topGap = [&](int x) { return !inWindow(x, maxRow) || v.code(x, maxRow) == 0; };
        bool changed = true;
        // Repeats until a pass feeds nothing new, because a portal or a slide can depend on a cell
        // visited later in the same pass. It ends because fed cells are not unset.
        while (changed) {
            changed = false;
            for (int x = v.minCol; x <= v.maxCol; ++x) {
                for (int y = minRow; y <= maxRow; ++y) {
                    if (fed[x][y] || !v.playable(x, y)) continue;
                    bool ok = false;
                    if (y == maxRow) ok = true;
                    // A cell just under a top-row gap is an entry too, but only when the top-row
                    // cells on both sides are missing or outside the window.
                    if (!ok && y == maxRow - 1 && v.code(x, maxRow) == 0 && topGap(x - 1) && topGap(x + 1))
                        ok = true;
                    for (const auto& p : portals)
                        if (!ok && p.first.x == x && p.first.y == y && inWindow(p.second.x, p.second.y) &&
                            fed[p.second.x][p.second.y])
                            ok = true;
                    // Straight fall from the first cell above, across missing cells.
                    bool capped = false;
                    // Only the first existing cell above decides. If it is playable and reachable
                    // but not fed yet, the cell is neither fed nor capped and waits for a later
                    // pass.
                    for (int k = y + 1; !ok && k <= maxRow; ++k) {
                        if (v.code(x, k) == 0) continue;
                        if (v.permanent(x, k) || v.blocked(x, k, x, k - 1)) {
                            capped = true;
                        } else if (fed[x][k]) {
                            ok = true;
                        }
                        break;
                    }
                    // A fence on the cell's own upper edge caps it as well, even where only
                    // missing cells lie above.
                    if (!ok && !capped && y + 1 <= maxRow && v.blocked(x, y, x, y + 1)) capped = true;
                    // Diagonal slide from the row above into a capped column.
                    if (!ok && capped) {
                        for (int sx : {x - 1, x + 1}) {
                            if (sx < v.minCol || sx > v.maxCol || y + 1 > maxRow) continue;
                            if (v.playable(sx, y + 1) && fed[sx][y + 1] && v.diagonalOpen(sx, y + 1, x, y))
                                ok = true;
                        }
                    }
                    if (ok) {
                        fed[x][y] = true;
                        changed = true;
                    }
                }
            }
        }
        for (int x = v.minCol; x <= v.maxCol; ++x)
            for (int y = minRow; y <= maxRow; ++y)
                if (v.playable(x, y) && !fed[x][y]) unfed.push_back({x, y});
        if (minRow == 0) break;
    }
    return unfed;
}

}  // namespace

std::vector<Cell> unfedCells(const LevelDesign& level) {
    return unfedCellsWith(level, false);
}

std::vector<Cell> unfedCellsWhileBlocksStand(const LevelDesign& level) {
    return unfedCellsWith(level, true);
}

bool knownCellCode(int code) {
    return (code >= 1 && code <= 22) || code == 36 || (code >= 41 && code <= 49);
}

std::vector<std::string> playFaults(const LevelDesign& level) {
    std::vector<std::string> faults;
    auto at = [](int x, int y) { return "cell " + std::to_string(x) + "," + std::to_string(y); };
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            if (level.code[x][y] && !knownCellCode(level.code[x][y]))
                faults.push_back(at(x, y) + " has unsupported code " + std::to_string(level.code[x][y]));
    // Asks for the refill without standing blocks, so a column that is shut only until its blocks
    // break is not a fault.
    for (const Cell& c : unfedCells(level)) faults.push_back(at(c.x, c.y) + " is never refilled once emptied");
    return faults;
}

}  // namespace levelgen

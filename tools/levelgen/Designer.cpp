// Level design from a plan line: shape, obstacles by difficulty, map objects, targets and budget.
#include "Designer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "Board.h"
#include "Difficulty.h"
#include "Rng.h"

namespace levelgen {

namespace {

// Occupants of a cell, kept in special_. The values are the layout codes themselves: compose()
// writes them out unchanged, so changing one changes the tile row.
enum Special {
    kNone = 0,
    kMonster = 19,
    kMao = 20,
    kFromMode = 21,
    kFromTo = 22,
    kCountDown = 36,
    kFixed = 42,
    kFixedOnLand = 49
};

// Nearest multiple of 5, halves away from zero: 22.5 / 5 = 4.5 rounds to 5 and gives 25.
int round5(double v) {
    return static_cast<int>(std::lround(v / 5.0)) * 5;
}
int round50(double v) {
    return static_cast<int>(std::lround(v / 50.0)) * 50;
}

// One goal of a level, written as code:amount, or as code:amount:a:b when four is set.
struct Target {
    int code = 0;
    int amount = 0;
    int a = 0, b = 0;  // extra fields of codes 23 and 24
    bool four = false;
};

// Targets of a given LevelData row: "N[B#C|t,t,...]S".
bool parseGivenRow(const std::string& row, int level, int* budget, int* colors, std::vector<Target>* targets,
                   int* star) {
    // For "12[20#4|14:0,1:15]500" this yields budget 20, 4 colours, targets 14:0 and 1:15, and
    // star 500. The four marks must exist and stand in this order, or the substr lengths below
    // would be meaningless.
    size_t b = row.find('['), h = row.find('#'), p = row.find('|'), e = row.find(']');
    if (b == std::string::npos || h == std::string::npos || p == std::string::npos ||
        e == std::string::npos || !(b < h && h < p && p < e))
        return false;
    // A row copied from another level is refused. Outputs are written from here on, so after a
    // false result they may be partly filled.
    if (std::atoi(row.substr(0, b).c_str()) != level) return false;
    *budget = std::atoi(row.substr(b + 1, h - b - 1).c_str());
    *colors = std::atoi(row.substr(h + 1, p - h - 1).c_str());
    *star = std::atoi(row.substr(e + 1).c_str());
    for (const std::string& t : splitFields(row.substr(p + 1, e - p - 1), ',')) {
        std::vector<std::string> f = splitFields(t, ':');
        if (f.size() < 2) return false;
        Target tg;
        tg.code = std::atoi(f[0].c_str());
        tg.amount = std::atoi(f[1].c_str());
        // Only a target of exactly four fields carries a and b; otherwise the first two fields are
        // what counts.
        if (f.size() == 4) {
            tg.four = true;
            tg.a = std::atoi(f[2].c_str());
            tg.b = std::atoi(f[3].c_str());
        }
        targets->push_back(tg);
    }
    return *budget > 0 && *colors > 0 && !targets->empty();
}

// Builds one level on one shape. run() places things in a fixed order into the glyph, special and
// layer grids, compose() folds those grids into layout codes in out_, the feeding checks of
// Board.cpp read these codes, and buildTargets() turns what was placed into goals and a budget.
// Use an object for a single run, since grids and counters are not reset. The random draws form
// one sequence, so adding or moving a draw changes what follows it.
class Designer {
public:
    // The seed depends on the level number alone, so the same entry gives the same level again and
    // each shape tried starts from the same sequence. Without a shape the board starts empty and
    // run() fills it from the given tiles. The entry is held by reference and must outlive the
    // object.
    Designer(const PlanEntry& e, const Shape* shape, LevelDesign* out)
        : e_(e),
          d_(e.difficulty),
          rng_(0xC0FFEEull * 1000003ull + static_cast<uint64_t>(e.level) * 7919ull),
          out_(out) {
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) glyph_[x][y] = shape ? shape->glyph[x][y] : '.';
    }

    bool run(std::string* error);

private:
    // ---- board queries ----
    bool cell(int x, int y) const {
        return x >= 0 && x < kCols && y >= 0 && y < kRows && glyph_[x][y] != '.';
    }
    // A wall is a cell but not playable. The range check in cell() comes first, so off-board
    // coordinates are fine here and in the predicates built on this one.
    bool playable(int x, int y) const { return cell(x, y) && glyph_[x][y] != '#'; }
    // Land is deliberately not tested: it can lie under a block, and compose() has codes for both
    // together.
    bool plainFree(int x, int y) const {
        return playable(x, y) && !reserved_[x][y] && special_[x][y] == kNone && ice_[x][y] == 0 &&
               link_[x][y] == 0 && mud_[x][y] == 0;
    }
    // New pieces enter here: a window's top row, or a cell with no cell above it in the window.
    // A block on such a cell caps its column until it breaks, so blocks keep off them.
    bool entry(int x, int y) const {
        if (!playable(x, y)) return false;
        // The same nine-row windows as in Board.cpp, counted down from the top row; the two must
        // agree or blocks would be kept off the wrong cells.
        for (int maxRow = top_; maxRow >= 0; maxRow -= 9) {
            if (y > maxRow || y < maxRow - 8) continue;
            if (y == maxRow) return true;
            // Walls count as cells here. With top row 8 and a column whose highest cell is row 6,
            // row 6 is an entry; a wall at row 8 of that column would take that away.
            for (int k = y + 1; k <= maxRow; ++k)
                if (cell(x, k)) return false;
            return true;
        }
        return false;
    }
    bool blockFree(int x, int y) const { return plainFree(x, y) && !entry(x, y); }
    // Column on the other side of the middle, or -1 on a board that is not symmetric. With columns
    // 1 to 7, column 2 maps to 6 and column 4 to itself, so callers must handle a cell that is its
    // own twin.
    int mirror(int x) const { return symmetric_ ? minCol_ + maxCol_ - x : -1; }
    // Goes column by column, bottom up. This fixed order matters, because the shuffles and random
    // picks that follow are repeatable only if they start from the same list.
    std::vector<Cell> cellsWhere(const std::function<bool(int, int)>& pred) const {
        std::vector<Cell> out;
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y)
                if (pred(x, y)) out.push_back({x, y});
        return out;
    }
    // Swaps each position, from the last down to the second, with a random one at or before it.
    // The number of draws depends on the list size, so a predicate change also shifts the later
    // draws.
    void shuffle(std::vector<Cell>* v) {
        for (size_t i = v->size(); i > 1; --i) std::swap((*v)[i - 1], (*v)[rng_.below(static_cast<int>(i))]);
    }
    int playableCount() const {
        return static_cast<int>(cellsWhere([&](int x, int y) { return playable(x, y); }).size());
    }

    // ---- placement ----
    // Puts `apply` on up to `count` cells accepted by `pred`, in mirrored pairs on symmetric boards;
    // grown as clusters when `grow`, scattered otherwise. Returns the number placed.
    int place(int count, bool grow, const std::function<bool(int, int)>& pred,
              const std::function<void(int, int, int)>& apply, double secondLayer);
    bool placeHelp(std::string* error);
    bool placeShown(std::string* error);
    bool shownSurvived(std::string* error) const;
    bool placePortals();
    bool placeFromMode(std::string* error);
    bool placeMao(std::string* error);
    bool placePaths(int count, std::string* error);
    bool placeHidden(int count, std::string* error);
    void placeFences(int value, int edges);
    void clearBlockedFeeds(const std::vector<Cell>& unfedBefore);
    bool keepsFed(int x, int y, int special);
    bool fenceEdgeOk(const Fence& f) const;

    void compose();
    void writeTileRow();
    bool buildTargets(std::string* error);

    const PlanEntry& e_;
    double d_;
    Rng rng_;
    LevelDesign* out_;

    // '.' is no cell and '#' a wall. The letters a to d are portal entrances and their capitals
    // the exits; what is not '.' or '#' is playable.
    char glyph_[kCols][kRows];
    bool reserved_[kCols][kRows] = {};  // kept plain (tutorial, portals, paths)
    bool noLand_[kCols][kRows] = {};    // hidden pictures keep their cells free of land
    // Holds a Special value. A value other than kNone hides the layers below it in compose().
    int special_[kCols][kRows] = {};
    // Layer counts, 0 for none and otherwise 1 or 2. At most one of ice, link and mud is set on a
    // cell, because each is placed only where all three are still 0.
    int land_[kCols][kRows] = {}, ice_[kCols][kRows] = {}, link_[kCols][kRows] = {}, mud_[kCols][kRows] = {};
    // Inclusive bounds of the existing cells. run() measures them before any placement, and
    // mirror(), entry() and the fence draws depend on them.
    int minCol_ = kCols, maxCol_ = -1, top_ = -1;
    bool symmetric_ = false;
    int colors_ = 4;
    // Set when neither a given row nor the entry fixes the colours; the budget and score formulas
    // take it as an input.
    bool colorsFromDifficulty_ = false;
    // Pieces on the board, those put there by tutorial steps included. Later placement and the
    // work estimate read them.
    int countDowns_ = 0, monsters_ = 0, fromModes_ = 0;
    // The layout came with the plan: out_->code is then input, which compose() must not overwrite,
    // and random placement is skipped.
    bool givenTiles_ = false;
};

int Designer::place(int count, bool grow, const std::function<bool(int, int)>& pred,
                    const std::function<void(int, int, int)>& apply, double secondLayer) {
    // Each round adds a cell and perhaps its twin, until count is reached or no candidate is
    // accepted any more. A count of zero or less places nothing, which callers use when tutorial
    // steps have already supplied enough.
    int placed = 0;
    auto put = [&](int x, int y) {
        int layers = rng_.chance(secondLayer) ? 2 : 1;
        apply(x, y, layers);
        ++placed;
        int mx = mirror(x);
        // The twin gets the same number of layers. It is tested only after the first cell was
        // applied, since that may have ruled it out, and it is dropped when it would exceed the
        // count; a lone cell then remains.
        if (mx >= 0 && mx != x && placed < count && pred(mx, y)) {
            apply(mx, y, layers);
            ++placed;
        }
    };
    std::vector<Cell> cand = cellsWhere(pred);
    shuffle(&cand);
    std::vector<Cell> done;
    while (placed < count) {
        bool any = false;
        // Only the chosen cells are in done, not their twins, so a cluster grows on one side and
        // is copied to the other.
        if (grow && !done.empty()) {
            std::vector<Cell> next;
            for (const Cell& c : done) {
                const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k)
                    if (pred(c.x + dx[k], c.y + dy[k])) next.push_back({c.x + dx[k], c.y + dy[k]});
            }
            // A cell next to two finished ones appears twice; removing duplicates gives each
            // neighbour the same weight, and sorting keeps the pick repeatable.
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            // Now and then the growth is broken off, and the code below starts a new cluster at a
            // random candidate.
            if (!next.empty() && !rng_.chance(0.15)) {
                Cell c = next[rng_.below(static_cast<int>(next.size()))];
                put(c.x, c.y);
                done.push_back(c);
                continue;
            }
        }
        // The list was made before anything was placed, so each candidate is tested again.
        // Candidates used up or ruled out since then fail the test and are passed over.
        for (const Cell& c : cand) {
            if (pred(c.x, c.y)) {
                put(c.x, c.y);
                done.push_back(c);
                any = true;
                break;
            }
        }
        if (!any) break;
    }
    return placed;
}

// Turns each tutorial step into a map object and, on generated boards, holds its cells free of
// random placement. It must run before placeShown(), which recognises tutorial cells by the kFixed
// set here.
bool Designer::placeHelp(std::string* error) {
    for (const HelpStep& step : e_.help) {
        MapObject obj;
        obj.properties["HelpFileName"] = step.file;
        for (const Cell& c : step.cells) {
            if (!playable(c.x, c.y)) {
                *error = "tutorial cell " + std::to_string(c.x) + "," + std::to_string(c.y) +
                         " is not on the board";
                return false;
            }
            // On a given board the cells keep the codes they came with, so nothing is marked.
            if (!givenTiles_) {
                special_[c.x][c.y] = kFixed;
                reserved_[c.x][c.y] = true;
            }
            obj.cells.push_back(c);
        }
        out_->help.push_back(obj);
    }
    return true;
}

// Puts what the tutorial steps show on the cells the plan names, before anything is placed at random.
bool Designer::placeShown(std::string* error) {
    for (const ShowFeature& f : e_.show) {
        for (const Cell& c : f.cells) {
            const std::string at = f.what + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
            // A cell loses kFixed once it shows a piece or land, so it cannot be named for a
            // second such feature. The playable() test comes first because it also guards the
            // index.
            const bool helpCell = playable(c.x, c.y) && special_[c.x][c.y] == kFixed;
            if (f.what == "land" || f.what == "countdown" || f.what == "frommode") {
                // On a tutorial cell: the step's chain runs over the land or through the piece.
                if (!helpCell) {
                    *error = at + " is not a tutorial cell";
                    return false;
                }
                special_[c.x][c.y] = f.what == "land"        ? kFixedOnLand
                                     : f.what == "countdown" ? kCountDown
                                                             : kFromMode;
                // Counting the shown piece lets the random step place only the rest, and lets
                // targets and work include it.
                if (f.what == "countdown") ++countDowns_;
                if (f.what == "frommode") ++fromModes_;
                continue;
            }
            if (f.what == "fence1" || f.what == "fence99") {
                // The named cell is the lower of the two; the fence lies on its upper edge. Unlike
                // random fences, a shown one may touch reserved tutorial cells.
                if (!playable(c.x, c.y) || !playable(c.x, c.y + 1)) {
                    *error = at + " is not between two playable cells";
                    return false;
                }
                Fence fence;
                fence.cell = c;
                fence.horizontal = true;
                fence.value = f.what == "fence1" ? 1 : 99;
                out_->fences.push_back(fence);
                continue;
            }
            // A block on an entry would shut its column, so entries are refused here as they are
            // for random blocks.
            if (!plainFree(c.x, c.y) || entry(c.x, c.y)) {
                *error = at + " is not a free cell below the entries";
                return false;
            }
            // Keeps random pieces, blocks, paths, land and fences off the cell, so the step shows
            // the feature by itself.
            reserved_[c.x][c.y] = true;
            if (f.what == "ice") ice_[c.x][c.y] = 1;
            if (f.what == "mud") mud_[c.x][c.y] = 1;
            if (f.what == "monster") {
                special_[c.x][c.y] = kMonster;
                ++monsters_;
            }
        }
    }
    return true;
}

// A shown block taken off again to keep the board fed would leave its step teaching nothing.
bool Designer::shownSurvived(std::string* error) const {
    for (const ShowFeature& f : e_.show)
        for (const Cell& c : f.cells) {
            // clearBlockedFeeds() removes layers without knowing which were shown, so the grids
            // are compared with the plan afterwards. Features that it cannot remove count as kept.
            const bool kept = f.what == "ice"       ? ice_[c.x][c.y] > 0
                              : f.what == "mud"     ? mud_[c.x][c.y] > 0
                              : f.what == "monster" ? special_[c.x][c.y] == kMonster
                                                    : true;
            if (!kept) {
                *error = f.what + " at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                         " had to go to keep the board fed";
                return false;
            }
        }
    return true;
}

// Pairs each small letter with its capital: 'b' with 'B'. A letter without its partner is skipped
// and its cell stays an ordinary one. On given tiles the glyphs are only '#' and 'o', so no pair
// is found and the result is false.
bool Designer::placePortals() {
    for (char l = 'a'; l <= 'd'; ++l) {
        Cell in{-1, -1}, outCell{-1, -1};
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) {
                if (glyph_[x][y] == l) in = {x, y};
                if (glyph_[x][y] == l - 'a' + 'A') outCell = {x, y};
            }
        if (in.x < 0 || outCell.x < 0) continue;
        reserved_[in.x][in.y] = reserved_[outCell.x][outCell.y] = true;
        MapObject obj;
        // The entrance must come first: Board.cpp reads cells[0] as the entrance and cells[1] as
        // the exit.
        obj.cells = {in, outCell};
        out_->portals.push_back(obj);
    }
    return !out_->portals.empty();
}

bool Designer::placeFromMode(std::string* error) {
    // The from-to piece never moves: it stands on row 0, where it caps nothing.
    std::vector<Cell> bottom = cellsWhere([&](int x, int y) { return y == 0 && plainFree(x, y); });
    if (bottom.empty()) {
        *error = "no free cell on row 0 for the from-to piece";
        return false;
    }
    // Nearest to the middle column first, with distances doubled to stay in whole numbers. For
    // columns 1 to 6, mid is 7, so columns 3 and 4 are both at distance 1 and the tie goes to the
    // left one.
    std::sort(bottom.begin(), bottom.end(), [&](const Cell& a, const Cell& b) {
        int mid = minCol_ + maxCol_;
        return std::abs(2 * a.x - mid) < std::abs(2 * b.x - mid) ||
               (std::abs(2 * a.x - mid) == std::abs(2 * b.x - mid) && a.x < b.x);
    });
    Cell to = bottom[0];
    special_[to.x][to.y] = kFromTo;
    // A tutorial step may have put one already.
    const int want = 1 + (d_ > 0.6 ? 1 : 0);
    // The pieces go into the two top rows, far from their goal on row 0. The resulting count is
    // also the amount of target 12, so it must match what stands on the board.
    int placed = fromModes_ + place(
                                  want - fromModes_, false,
                                  [&](int x, int y) { return y >= top_ - 1 && plainFree(x, y); },
                                  [&](int x, int y, int) { special_[x][y] = kFromMode; }, 0);
    fromModes_ = placed;
    if (placed == 0) {
        *error = "no room for from-mode pieces";
        return false;
    }
    return true;
}

bool Designer::placeMao(std::string* error) {
    int mid = (minCol_ + maxCol_) / 2;
    // Tries the middle of the top row, then one column left, one right, two left and so on, up to
    // four away. For columns 0 to 8 that is 4, 3, 5, 2, 6 and onwards.
    for (int off = 0; off <= 4; ++off)
        for (int x : {mid - off, mid + off})
            if (plainFree(x, top_)) {
                special_[x][top_] = kMao;
                return true;
            }
    *error = "no room for the mao piece";
    return false;
}

// Sizes are tried in the listed order, and the first that fits somewhere is used, at a random
// place among those that fit. 2 by 2 is thus the last resort.
bool Designer::placePaths(int count, std::string* error) {
    static const int sizes[][2] = {{3, 3}, {4, 3}, {3, 4}, {4, 4}, {2, 2}};
    for (int n = 0; n < count; ++n) {
        bool done = false;
        for (const auto& sz : sizes) {
            int w = sz[0], h = sz[1];
            std::vector<Cell> corners;
            for (int x = 0; x + w <= kCols; ++x)
                for (int y = 0; y + h <= kRows; ++y) {
                    bool ok = true;
                    // The whole rectangle must be free, not just its ring, as the inside is
                    // reserved too.
                    for (int i = 0; i < w && ok; ++i)
                        for (int j = 0; j < h && ok; ++j)
                            if (!plainFree(x + i, y + j) || noLand_[x + i][y + j]) ok = false;
                    if (ok) corners.push_back({x, y});
                }
            if (corners.empty()) continue;
            Cell c = corners[rng_.below(static_cast<int>(corners.size()))];
            // Ring around the rectangle, clockwise from its bottom-left cell.
            MapObject obj;
            // The ring takes each border cell once and in walking order. For 3 by 3 the four loops
            // add 3, 2, 2 and 1 cells, 8 in all; for 2 by 2 they add 2, 1, 1 and 0.
            for (int j = 0; j < h; ++j) obj.cells.push_back({c.x, c.y + j});
            for (int i = 1; i < w; ++i) obj.cells.push_back({c.x + i, c.y + h - 1});
            for (int j = h - 2; j >= 0; --j) obj.cells.push_back({c.x + w - 1, c.y + j});
            for (int i = w - 2; i >= 1; --i) obj.cells.push_back({c.x + i, c.y});
            // Reserving keeps later pieces, blocks, land and fences off the conveyor and out of
            // its middle, and stops a second path from overlapping this one.
            for (int i = 0; i < w; ++i)
                for (int j = 0; j < h; ++j) reserved_[c.x + i][c.y + j] = true;
            out_->paths.push_back(obj);
            done = true;
            break;
        }
        if (!done) {
            // Only the first path is required; when a further one finds no room, the level goes on
            // with fewer.
            if (n == 0) {
                *error = "no room for a conveyor path";
                return false;
            }
            break;
        }
    }
    return true;
}

bool Designer::placeHidden(int count, std::string* error) {
    struct Pic {
        const char* name;
        int w, h;
    };
    static const Pic pics[] = {{"hidepic1", 2, 2}, {"hidepic2", 2, 2}, {"hidepic3", 3, 2},
                               {"hidepic4", 2, 3}, {"hidepic5", 3, 3}, {"hidepic6", 3, 3}};
    std::vector<int> order = {0, 1, 2, 3, 4, 5};
    // A random order in which each picture comes up once, so a level does not hide the same
    // picture twice.
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng_.below(static_cast<int>(i))]);
    int placed = 0;
    for (int idx : order) {
        if (placed == count) break;
        const Pic& p = pics[idx];
        std::vector<Cell> corners;
        for (int x = 0; x + p.w <= kCols; ++x)
            for (int y = 0; y + p.h <= kRows; ++y) {
                bool ok = true;
                for (int i = 0; i < p.w && ok; ++i)
                    for (int j = 0; j < p.h && ok; ++j)
                        if (!plainFree(x + i, y + j) || noLand_[x + i][y + j]) ok = false;
                if (ok) corners.push_back({x, y});
            }
        // A picture too large for the space left is passed over, and a smaller one later in the
        // order may still fit.
        if (corners.empty()) continue;
        Cell c = corners[rng_.below(static_cast<int>(corners.size()))];
        MapObject obj;
        obj.name = p.name;
        // Bottom-left cell first: the picture is anchored there.
        for (int j = 0; j < p.h; ++j)
            for (int i = 0; i < p.w; ++i) {
                obj.cells.push_back({c.x + i, c.y + j});
                // Stops pictures from overlapping and keeps land, count-down pieces and monsters
                // off them. Mud and ice may still cover a picture, since blockFree() does not look
                // at this grid.
                noLand_[c.x + i][c.y + j] = true;
            }
        out_->hidden.push_back(obj);
        ++placed;
    }
    if (placed == 0) {
        *error = "no room for a hidden picture";
        return false;
    }
    return true;
}

bool Designer::fenceEdgeOk(const Fence& f) const {
    int x = f.cell.x, y = f.cell.y;
    // A horizontal fence lies on the upper edge of its cell, a vertical one on the left edge,
    // which is how Board.cpp reads them. Both cells at the edge must be playable.
    int ox = f.horizontal ? x : x - 1, oy = f.horizontal ? y + 1 : y;
    if (!playable(x, y) || !playable(ox, oy)) return false;
    // Tutorial chains and conveyor rings stay free of fences.
    if (reserved_[x][y] || reserved_[ox][oy]) return false;
    // The value is not compared: an edge that already has a fence takes no second one, whatever
    // its strength.
    for (const Fence& g : out_->fences)
        if (g.cell == f.cell && g.horizontal == f.horizontal) return false;
    return true;
}

void Designer::placeFences(int value, int edges) {
    int placed = 0;
    // The attempt limit ends the loop on boards with little room, so fewer edges than asked may
    // result. More are possible too, because a segment is added whole with its mirrored half.
    for (int attempt = 0; attempt < 200 && placed < edges; ++attempt) {
        bool horizontal = rng_.chance(value == 99 ? 0.3 : 0.55);
        // Segments are 2 to 4 edges long, but a horizontal 99 is a single edge, as each one shuts
        // a column for good.
        int len = value == 99 && horizontal ? 1 : 2 + rng_.below(3);
        Fence start;
        start.horizontal = horizontal;
        start.value = value;
        start.cell = {minCol_ + rng_.below(maxCol_ - minCol_ + 1), rng_.below(top_ + 1)};
        std::vector<Fence> seg;
        for (int i = 0; i < len; ++i) {
            Fence f = start;
            if (horizontal)
                f.cell.x += i;
            else
                f.cell.y += i;
            // The run ends at the first unsuitable edge; the part before it is kept.
            if (!fenceEdgeOk(f)) break;
            seg.push_back(f);
            int mx = mirror(f.cell.x);
            if (mx >= 0) {
                Fence m = f;
                // Mirroring turns a left edge into a right edge, which belongs to the next column.
                // With columns 0 to 8, the left edge of column 3 (between 2 and 3) becomes the one
                // between 5 and 6: mirror 5, plus 1.
                m.cell.x = horizontal ? mx : mx + 1;
                if (!(m.cell == f.cell) && fenceEdgeOk(m)) seg.push_back(m);
            }
        }
        if (seg.empty()) continue;
        size_t before = out_->fences.size();
        // Measured before the segment is added. It reads out_->code, so compose() must have run
        // since the last placement.
        const size_t dryBefore = value == 99 ? unfedCellsWhileBlocksStand(*out_).size() : 0;
        out_->fences.insert(out_->fences.end(), seg.begin(), seg.end());
        if (value == 99) {
            compose();
            // Two conditions: without blocks no cell may be cut off, and while blocks stand there
            // may be no more dry cells than before. Otherwise the segment is removed again. Other
            // fence values skip this, as the feeding check looks at 99 only.
            if (!unfedCells(*out_).empty() || unfedCellsWhileBlocksStand(*out_).size() > dryBefore) {
                out_->fences.resize(before);
                continue;
            }
        }
        placed += static_cast<int>(seg.size());
    }
}

// Takes blocks off again until no cell runs dry while they stand that did not before: the
// highest such cell loses the first block above it, or else a block it would slide in from.
void Designer::clearBlockedFeeds(const std::vector<Cell>& unfedBefore) {
    auto isBlock = [&](int x, int y) {
        return cell(x, y) && (ice_[x][y] > 0 || link_[x][y] > 0 || mud_[x][y] > 0);
    };
    // Ends because each round either returns or removes one block.
    for (;;) {
        // The feeding check reads layout codes, so the removal of the last round must be written
        // out first.
        compose();
        std::vector<Cell> dry;
        for (const Cell& c : unfedCellsWhileBlocksStand(*out_))
            if (std::find(unfedBefore.begin(), unfedBefore.end(), c) == unfedBefore.end()) dry.push_back(c);
        if (dry.empty()) return;
        // The highest cell comes first, as freeing it can also feed the cells below; in a shared
        // row the leftmost one wins.
        const Cell top = *std::max_element(dry.begin(), dry.end(), [](const Cell& a, const Cell& b) {
            return a.y != b.y ? a.y < b.y : a.x > b.x;
        });
        Cell cap{-1, -1};
        // Searches to the top of the grid, past gaps, walls and pieces that are not blocks. Only
        // when the column has no block are the two upper neighbours tried, left before right.
        for (int k = top.y + 1; k < kRows && cap.x < 0; ++k)
            if (isBlock(top.x, k)) cap = {top.x, k};
        for (int sx : {top.x - 1, top.x + 1})
            if (cap.x < 0 && isBlock(sx, top.y + 1)) cap = {sx, top.y + 1};
        if (cap.x < 0) return;  // dry for another reason: nothing a block could change
        // Removes all layers at once, and from this cell only; a mirrored twin stays unless it is
        // picked in its own turn.
        ice_[cap.x][cap.y] = link_[cap.x][cap.y] = mud_[cap.x][cap.y] = 0;
    }
}

// Whether a fixed piece (monster, count-down piece) on the cell leaves every other cell fed while
// the blocks stand.
bool Designer::keepsFed(int x, int y, int special) {
    // Writes the piece for a trial and restores kNone, so the cell must hold no special before the
    // call. out_->code still shows the trial piece afterwards, and compose() has to run before the
    // layout is used.
    special_[x][y] = special;
    compose();
    const bool fed = unfedCellsWhileBlocksStand(*out_).empty();
    special_[x][y] = kNone;
    return fed;
}

void Designer::compose() {
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            int c = 0;
            if (glyph_[x][y] == '#') {
                c = 1;
            } else if (glyph_[x][y] != '.') {
                int l = land_[x][y];
                // The order decides what shows: a special before mud, mud before ice, ice before
                // link ice. Examples: ice 2 without land is 4 + 2 = 6, ice 1 on land 2 is 7 + 1 +
                // 0 = 8, mud 2 on land 1 is 45 + 0 + 2 = 47. A third layer would run into other
                // codes, as ice 3 gives 7, the code of ice 1 on land 1.
                if (special_[x][y] != kNone)
                    c = special_[x][y];
                else if (mud_[x][y])
                    c = l == 0 ? 16 + mud_[x][y] : 45 + (l - 1) + 2 * (mud_[x][y] - 1);
                else if (ice_[x][y])
                    c = l == 0 ? 4 + ice_[x][y] : 7 + (l - 1) + 2 * (ice_[x][y] - 1);
                else if (link_[x][y])
                    c = l == 0 ? 10 + link_[x][y] : 13 + (l - 1) + 2 * (link_[x][y] - 1);
                else
                    c = 2 + l;
            }
            if (!givenTiles_) out_->code[x][y] = c;
        }
}

void Designer::writeTileRow() {
    if (givenTiles_) {
        out_->tileRow = e_.tiles;
        return;
    }
    std::string row;
    // Existing cells are listed column by column as x#y#code joined by '^', for example
    // 0#0#2^0#1#5, the form run() reads given tiles in.
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            if (out_->code[x][y] == 0) continue;
            if (!row.empty()) row += '^';
            row += std::to_string(x) + "#" + std::to_string(y) + "#" + std::to_string(out_->code[x][y]);
        }
    out_->tileRow = row;
}

bool Designer::buildTargets(std::string* error) {
    const bool timed = e_.has("time");
    std::vector<Target> targets;
    int budget = 0, star = 0;
    if (!e_.row.empty()) {
        int colors = 0;
        if (!parseGivenRow(e_.row, e_.level, &budget, &colors, &targets, &star)) {
            *error = "given row '" + e_.row + "' is malformed";
            return false;
        }
        // The board must carry what the given targets ask for.
        for (const Target& t : targets) {
            // Target codes and the mechanic each one requires in the plan entry. Code 23 is also
            // satisfied by 'countdown-auto', and codes 1 to 9 are checked below.
            static const std::pair<int, const char*> need[] = {
                {0, "score"},    {14, "ice"}, {17, "land"},     {18, "mud"},
                {19, "monster"}, {21, "mao"}, {23, "countdown"}};
            for (const auto& n : need)
                if (t.code == n.first && !e_.has(n.second) && !(t.code == 23 && e_.has("countdown-auto"))) {
                    *error = std::string("given row needs mechanic '") + n.second + "'";
                    return false;
                }
            if (t.code >= 1 && t.code <= 9 && !e_.has("color")) {
                *error = "given row needs mechanic 'color'";
                return false;
            }
        }
        // A budget of 60 or more means seconds, a smaller one moves. The computed budgets follow
        // the same split: moves stop at 59 and time starts at 60.
        if ((budget >= 60) != timed) {
            *error = "given row's budget disagrees with the 'time' mechanic";
            return false;
        }
        // Written through unchanged, so the star score and targets stay exactly as given.
        out_->dataRow = e_.row;
        out_->budget = budget;
    } else {
        // Work in moves each target needs, roughly; combined targets progress partly in parallel.
        std::vector<double> work;
        // Adds up layers rather than cells: a cell with two layers counts twice, as it takes twice
        // the clearing.
        auto count = [&](const int(&layer)[kCols][kRows]) {
            int n = 0;
            for (int x = 0; x < kCols; ++x)
                for (int y = 0; y < kRows; ++y) n += layer[x][y];
            return n;
        };
        // With 'score' the other mechanics add obstacles but no targets; score is the only goal.
        bool scoreOnly = e_.has("score");
        int score = 0;
        if (scoreOnly) {
            // Score levels keep their moves: the colour step bonus and the top squeeze act on the
            // score asked per move or second instead (more moves alone would ask a higher score).
            const double perUnit = 1 / (colorStepBonus(d_, colorsFromDifficulty_) * topSqueeze(d_));
            if (timed) {
                budget = round5(130 - 40 * d_);
                score = static_cast<int>(std::lround(budget * (20 + 14 * d_) * perUnit / 100.0)) * 100;
            } else {
                // At difficulty 0.5 this gives 21 moves; with perUnit 1 the score would be 21 *
                // 65.5 = 1375.5, rounded to 1400.
                budget = static_cast<int>(std::lround(26 - 10 * d_));
                score = static_cast<int>(std::lround(budget * (38 + 55 * d_) * perUnit / 100.0)) * 100;
            }
            targets.push_back({0, score, 0, 0, false});
            star = score;
        } else {
            // The amount is written as 0 for ice, land, mud, monsters and count-down pieces; what
            // was placed enters only the work estimate.
            if (e_.has("ice")) {
                targets.push_back({14, 0, 0, 0, false});
                work.push_back(count(ice_) / 2.0);
            }
            if (e_.has("land")) {
                targets.push_back({17, 0, 0, 0, false});
                work.push_back(count(land_) / 2.5);
            }
            if (e_.has("mud")) {
                targets.push_back({18, 0, 0, 0, false});
                work.push_back(count(mud_) / 2.0);
            }
            if (e_.has("monster")) {
                targets.push_back({19, 0, 0, 0, false});
                work.push_back(3 + 3.0 * monsters_);
            }
            if (e_.has("mao")) {
                // At difficulty 0.5, 3 * 0.5 rounds to 2, so 4 are asked and the work is 16 moves.
                int n = 2 + static_cast<int>(std::lround(3 * d_));
                targets.push_back({21, n, 0, 0, false});
                work.push_back(4.0 * n);
            }
            if (e_.has("frommode")) {
                targets.push_back({12, fromModes_, 0, 0, false});
                work.push_back(3.0 * fromModes_);
            }
            if (e_.has("countdown") || e_.has("countdown-auto")) {
                // At difficulty 0.5 the start is 22.5 rounded to 25; two pieces then add 2 * 25 /
                // 4.5, about 11 moves.
                int start = round5(10 + 25 * d_);
                targets.push_back({23, 0, start, e_.has("countdown-auto") ? 1 : 0, true});
                work.push_back(countDowns_ * start / 4.5);
            }
            if (e_.has("number")) {
                int n = 2 + static_cast<int>(std::lround(2 * d_));
                int lo = 4 + (d_ > 0.5 ? 1 : 0);
                targets.push_back({24, n, lo, lo + 3, true});
                work.push_back(1.6 * n);
            }
            if (e_.has("hide")) {
                // Hidden pictures add work but no entry in targets, so they do not prevent the
                // error for a level without targets.
                int cells = 0;
                for (const MapObject& h : out_->hidden) cells += static_cast<int>(h.cells.size());
                work.push_back(cells / 3.0);
            }
            if (e_.has("color")) {
                int others = static_cast<int>(targets.size()) + (e_.has("hide") ? 1 : 0);
                // Colour targets on their own number 1 to 3 by difficulty. Beside other goals
                // there is one, or two when the level is hard and has a single other goal.
                int k = others == 0 ? 1 + (d_ > 0.3) + (d_ > 0.65) : 1 + (d_ > 0.55 && others < 2);
                k = std::min(k, colors_);
                // At difficulty 0.5 with no other goal: 12 + 15 + 5 = 32, rounded to 30 of each
                // colour.
                int amount = round5(12 + 30 * d_ + (others == 0 ? 5 : 0));
                for (int i = 1; i <= k; ++i) {
                    targets.push_back({i, amount, 0, 0, false});
                    work.push_back(amount / 3.4);
                }
            }
            if (targets.empty()) {
                *error = "the level has no target mechanic";
                return false;
            }
            double sum = 0, most = 0;
            for (double w : work) {
                sum += w;
                most = std::max(most, w);
            }
            // The largest job counts in full and the rest at 45 percent: work of 10, 6 and 4 gives
            // 10 + 0.45 * 10 = 14.5 moves before the difficulty factor.
            double total = most + 0.45 * (sum - most);
            int moves =
                std::clamp(static_cast<int>(std::lround(total * budgetFactor(d_, colorsFromDifficulty_))) +
                               spareMoves(d_),
                           10, 59);
            // One move is taken as 3.2 seconds: 30 moves become 96, rounded to 95 seconds. The
            // lower limit of 60 keeps the result readable as time.
            budget = timed ? std::clamp(round5(moves * 3.2), 60, 240) : moves;
            // Converts the rounded time back to moves, so that timed and untimed levels share one
            // star formula. 95 seconds are 29.7 moves, and at difficulty 0.5 that gives 29.7 *
            // 110, rounded to 3250.
            double equiv = timed ? budget / 3.2 : budget;
            star = std::max(500, round50(equiv * (70 + 80 * d_)));
        }
        // Colour targets go last, and within each group the codes rise: 14, 17, 1, 2.
        std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
            bool ac = a.code >= 1 && a.code <= 9, bc = b.code >= 1 && b.code <= 9;
            return ac != bc ? bc : a.code < b.code;
        });
        std::string t;
        for (const Target& tg : targets) {
            if (!t.empty()) t += ',';
            t += std::to_string(tg.code) + ":" + std::to_string(tg.amount);
            if (tg.four) t += ":" + std::to_string(tg.a) + ":" + std::to_string(tg.b);
        }
        out_->dataRow = std::to_string(e_.level) + "[" + std::to_string(budget) + "#" +
                        std::to_string(colors_) + "|" + t + "]" + std::to_string(star);
        out_->budget = budget;
    }
    // Cut from the finished row, so it works for given and computed rows alike. Hidden pictures
    // appear only in this summary, as code 25, and not in dataRow.
    std::string summary = out_->dataRow.substr(out_->dataRow.find('|') + 1);
    summary = summary.substr(0, summary.find(']'));
    if (!out_->hidden.empty()) summary += ",25:" + std::to_string(out_->hidden.size());
    out_->targets = summary;
    return true;
}

// The order is binding: bounds and symmetry first, then colours, since these limit the paths, then
// tutorial cells, random pieces, blocks, land and fences, and last the tile row and targets, which
// read the finished board.
bool Designer::run(std::string* error) {
    givenTiles_ = !e_.tiles.empty();
    if (givenTiles_) {
        for (const std::string& c : splitFields(e_.tiles, '^')) {
            std::vector<std::string> f = splitFields(c, '#');
            // A cell that does not have exactly three fields becomes -1,-1 and fails the range
            // test below, before any grid is indexed.
            int x = f.size() == 3 ? std::atoi(f[0].c_str()) : -1,
                y = f.size() == 3 ? std::atoi(f[1].c_str()) : -1;
            if (x < 0 || x >= kCols || y < 0 || y >= kRows) {
                *error = "given tile row has a bad cell '" + c + "'";
                return false;
            }
            out_->code[x][y] = std::atoi(f[2].c_str());
            glyph_[x][y] = out_->code[x][y] == 1 ? '#' : 'o';
        }
    }
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            if (glyph_[x][y] != '.') {
                minCol_ = std::min(minCol_, x);
                maxCol_ = std::max(maxCol_, x);
                top_ = std::max(top_, y);
            }
    // Later draws over columns and rows need at least one cell, so an empty board stops here.
    if (top_ < 0) {
        *error = "empty board";
        return false;
    }
    symmetric_ = true;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            auto kind = [&](int cx) {
                if (cx < 0 || cx >= kCols) return 0;
                char g = glyph_[cx][y];
                return g == '.' ? 0 : g == '#' ? 1 : g == 'o' ? 2 : 3;
            };
            int k = kind(x);
            // Glyphs other than '.', '#' and 'o', such as portal letters, switch symmetry off, as
            // a portal entrance and exit are not twins.
            if (k == 3 || (k != 0 && kind(minCol_ + maxCol_ - x) != k)) symmetric_ = false;
        }

    // Colours: fewer is easier; some mechanics need more (one colour per path beyond the first).
    if (!e_.row.empty()) {
        colors_ = std::atoi(e_.row.substr(e_.row.find('#') + 1).c_str());
    } else if (e_.colors) {
        colors_ = e_.colors;
    } else {
        colors_ = colorsForDifficulty(d_);
        colorsFromDifficulty_ = true;
    }
    // Above difficulty 0.6 two paths are wanted, which needs three colours. A colour count chosen
    // from difficulty is raised to fit; a fixed one is kept and the paths are cut instead, so 2
    // colours allow one path.
    int pathCount = e_.has("path") ? (d_ > 0.6 ? 2 : 1) : 0;
    if (e_.row.empty() && !e_.colors) colors_ = std::max(colors_, pathCount + 1);
    if (pathCount > colors_ - 1) pathCount = colors_ - 1;

    if (e_.has("hide") && e_.has("land")) {
        *error = "hidden pictures cover the land, so the two cannot share a level";
        return false;
    }
    if (!placeHelp(error)) return false;
    if (!placeShown(error)) return false;
    if (givenTiles_ && e_.has("path")) {
        // A given board cannot be recoloured; a conveyor path is painted in one colour, so each
        // tutorial step runs along a path of its own cells to be a chain the player can draw.
        if (e_.help.empty() || static_cast<int>(e_.help.size()) > colors_ - 1) {
            *error =
                "paths on a given board follow the tutorial steps: one step per path, at most colours - 1";
            return false;
        }
        for (const HelpStep& step : e_.help) {
            MapObject obj;
            for (size_t i = 0; i < step.cells.size(); ++i) {
                const Cell& c = step.cells[i];
                // Only code 2, a plain cell, is accepted, and successive cells must differ by one
                // step in one direction. placeHelp() has already confirmed that the cells are on
                // the board.
                if (out_->code[c.x][c.y] != 2 ||
                    (i > 0 &&
                     std::abs(c.x - step.cells[i - 1].x) + std::abs(c.y - step.cells[i - 1].y) != 1)) {
                    *error = "a tutorial path must step between side neighbours over plain cells";
                    return false;
                }
                obj.cells.push_back(c);
            }
            out_->paths.push_back(obj);
        }
    }
    if (e_.has("portal") && !placePortals()) {
        *error = "mechanic 'portal' needs a shape with portal cells";
        return false;
    }
    if (!givenTiles_) {
        const int cells = playableCount();
        // Pieces tied to certain rows and shapes that need a free rectangle go first, while the
        // board is still empty; what comes later takes the cells that are left.
        if (e_.has("frommode") && !placeFromMode(error)) return false;
        if (e_.has("mao") && !placeMao(error)) return false;
        if (pathCount > 0 && !placePaths(pathCount, error)) return false;
        if (e_.has("hide") && !placeHidden(1 + (d_ > 0.45) + (d_ > 0.8), error)) return false;
        if (e_.has("countdown") || e_.has("countdown-auto")) {
            int want = std::min(colors_, 1 + (d_ > 0.4) + (d_ > 0.75));
            // Asks only for what tutorial steps have not supplied. At difficulty 0.5 two are
            // wanted, or fewer if there are fewer colours.
            countDowns_ += place(
                want - countDowns_, false,
                [&](int x, int y) {
                    // Count-down pieces stay below the top row and are not set side by side.
                    // keepsFed() must come last: it overwrites special_, which plainFree() has
                    // just shown to be empty, and it is the costly test.
                    return y < top_ && plainFree(x, y) && !noLand_[x][y] &&
                           !(cell(x - 1, y) && special_[x - 1][y] == kCountDown) &&
                           !(cell(x + 1, y) && special_[x + 1][y] == kCountDown) &&
                           keepsFed(x, y, kCountDown);
                },
                [&](int x, int y, int) { special_[x][y] = kCountDown; }, 0);
            if (countDowns_ == 0) {
                *error = "no room for count-down pieces";
                return false;
            }
        }
        if (e_.has("monster")) {
            // Monsters are added on top of the shown ones: at difficulty 0.5, 1 + 1 more. Finding
            // no room is not an error here.
            monsters_ += place(
                1 + static_cast<int>(std::lround(2.5 * d_)), false,
                [&](int x, int y) {
                    return y < top_ && plainFree(x, y) && !noLand_[x][y] && keepsFed(x, y, kMonster);
                },
                [&](int x, int y, int) { special_[x][y] = kMonster; }, 0);
        }
        // Clears the last trial piece of keepsFed() out of the layout before the baseline is
        // taken. Shown blocks are already in it, so cells they dry out are not held against the
        // random ones.
        compose();
        const std::vector<Cell> unfedBefore = unfedCellsWhileBlocksStand(*out_);
        // Blocks together cover at most half the board: the free half makes the chains that break them.
        int blockRoom = cells / 2;
        if (e_.has("mud")) {
            // With 60 cells and difficulty 0.5, mud asks for 16 of the 30 allowed. Ice would want
            // 21 but gets the remaining 14, and link ice then gets none.
            int n = std::min(blockRoom, static_cast<int>(std::lround(cells * (0.12 + 0.28 * d_))));
            blockRoom -= place(
                n, rng_.chance(0.6), [&](int x, int y) { return blockFree(x, y); },
                [&](int x, int y, int l) { mud_[x][y] = l; }, std::min(0.85, 0.1 + 0.6 * d_));
        }
        if (e_.has("ice")) {
            int n = std::min(blockRoom, static_cast<int>(std::lround(cells * (0.18 + 0.35 * d_))));
            blockRoom -= place(
                n, rng_.chance(0.5), [&](int x, int y) { return blockFree(x, y); },
                [&](int x, int y, int l) { ice_[x][y] = l; }, std::min(0.85, 0.05 + 0.65 * d_));
        }
        if (e_.has("linkice")) {
            int n = std::min(blockRoom, static_cast<int>(std::lround(cells * (0.1 + 0.2 * d_))));
            blockRoom -= place(
                n, false, [&](int x, int y) { return blockFree(x, y); },
                [&](int x, int y, int l) { link_[x][y] = l; }, 0.2 + 0.4 * d_);
        }
        // Runs once all blocks are down and before the fences, whose own check compares against
        // the blocks that remain.
        clearBlockedFeeds(unfedBefore);
        if (e_.has("land")) {
            int n = static_cast<int>(std::lround(cells * (0.3 + 0.45 * d_)));
            // Land may go under blocks but not under special pieces, whose codes would hide it.
            // Below difficulty 0.08 it has a single layer.
            place(
                n, rng_.chance(0.7),
                [&](int x, int y) {
                    return playable(x, y) && !reserved_[x][y] && !noLand_[x][y] && land_[x][y] == 0 &&
                           (special_[x][y] == kNone);
                },
                [&](int x, int y, int l) { land_[x][y] = l; },
                d_ < 0.08 ? 0 : std::min(0.8, 0.15 + 0.55 * d_));
        }
        // placeFences() counts dry cells before its first own compose(), so the layout has to be
        // current here.
        compose();
        if (e_.has("fence1")) placeFences(1, 3 + static_cast<int>(std::lround(8 * d_)));
        if (e_.has("fence2")) placeFences(2, 3 + static_cast<int>(std::lround(7 * d_)));
        if (e_.has("fence99")) placeFences(99, 3 + static_cast<int>(std::lround(5 * d_)));
    }
    compose();
    if (!shownSurvived(error)) return false;
    writeTileRow();
    if (!buildTargets(error)) return false;
    out_->colors = colors_;
    return true;
}

}  // namespace

// Tries one shape after another until a design succeeds. On failure out holds only the fields
// copied from the entry, and error names the level.
bool designLevel(const Plan& plan, const PlanEntry& entry, LevelDesign* out, std::string* error) {
    *out = LevelDesign();
    out->level = entry.level;
    out->chapter = entry.chapter;
    out->difficulty = entry.difficulty;
    out->mechanics = entry.mechanics;
    std::string prefix = "level " + std::to_string(entry.level) + ": ";

    std::vector<const Shape*> shapes;
    // Given tiles need no shape; the null entry makes the loop below run once.
    if (!entry.tiles.empty()) {
        shapes.push_back(nullptr);
    } else if (!entry.shape.empty()) {
        const Shape* s = plan.findShape(entry.shape);
        if (!s) {
            *error = prefix + "unknown shape '" + entry.shape + "'";
            return false;
        }
        shapes.push_back(s);
    } else {
        // Automatic choice among the shapes that suit the level, starting at a seeded position.
        bool tall = entry.has("tall"), portal = entry.has("portal");
        for (const Shape& s : plan.shapes) {
            // Tags must match both ways: a tall or portal shape is used only for a level that asks
            // for it. Shapes of 27 rows are kept for tall levels from difficulty 0.85 up.
            if ((s.tags.count("tall") > 0) != tall || (s.tags.count("portal") > 0) != portal) continue;
            if (entry.has("mao") && !s.tags.count("open")) continue;
            if (tall && (s.rows == 27) != (entry.difficulty >= 0.85)) continue;
            if (!tall && !portal && entry.difficulty < 0.15 && !s.tags.count("easy")) continue;
            shapes.push_back(&s);
        }
        if (shapes.empty()) {
            *error = prefix + "no shape suits the mechanics";
            return false;
        }
        // A separate generator, so choosing the shape takes no draws from the designer. Rotation
        // keeps the plan's order after the starting point, and each suitable shape is still tried
        // once.
        Rng pick(static_cast<uint64_t>(entry.level) * 2654435761ull + 12345);
        std::rotate(shapes.begin(), shapes.begin() + pick.below(static_cast<int>(shapes.size())),
                    shapes.end());
    }
    std::string lastError;
    for (const Shape* s : shapes) {
        // Each try works on a fresh copy, so fences or portals of a failed one do not leak into
        // the next.
        LevelDesign attempt = *out;
        Designer designer(entry, s, &attempt);
        std::string err;
        if (designer.run(&err)) {
            // A given board is written as it stands, so it must be playable as it stands.
            if (!s) {
                std::string faults;
                for (const std::string& f : playFaults(attempt)) faults += (faults.empty() ? "" : "; ") + f;
                if (!faults.empty()) {
                    *error = prefix + "the given tiles cannot be played: " + faults;
                    return false;
                }
            }
            attempt.shapeName = s ? s->name : "given";
            *out = attempt;
            return true;
        }
        // Only the reason from the last shape tried is reported.
        lastError = err;
    }
    *error = prefix + lastError;
    return false;
}

}  // namespace levelgen

// Validator of the committed level content: every limit the level formats put on the 352 levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "Board.h"
#include "LevelContent.h"
#include "level/LevelLimits.h"

namespace levelcheck {
namespace {

// The lists overlap on purpose of the codes themselves: 7 to 10 are in both kLand and kIce, 13 to
// 16 in kLand and kLinkIce, 45 to 48 in kLand and kMud. Such a cell counts for both kinds, while
// 5, 6, 11, 12, 17 and 18 carry no land.
const std::vector<int> kLand = {3, 4, 7, 8, 9, 10, 13, 14, 15, 16, 45, 46, 47, 48};
const std::vector<int> kIce = {5, 6, 7, 8, 9, 10};
const std::vector<int> kLinkIce = {11, 12, 13, 14, 15, 16};
const std::vector<int> kMud = {17, 18, 45, 46, 47, 48};

bool in(const std::vector<int>& v, int c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}
// The larger of the two distances must be exactly 1, so diagonals count and a cell is not its own
// neighbour.
bool adjacent8(Cell a, Cell b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) == 1;
}
// The sum of the distances must be 1, so a diagonal step, which sums to 2, is refused.
bool adjacent4(Cell a, Cell b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}
// Cells that get a hidden-picture cover: fruit cells and mud cells.
bool getsCover(int c) {
    return (c >= 2 && c <= 18) || (c >= 42 && c <= 48);
}
// topRow counts from 0, so a board of nine rows has topRow 8 and is not tall.
bool tall(const Level& lv) {
    return lv.topRow > 8;
}

// Index into the level's colours of the piece a cell starts with, or -1 when it is drawn at random:
// codes 42 to 44 name the first three colours; path k is painted with colour k + 1, or with the
// first colour when it runs through a count-down cell.
int startingColour(const Level& lv, Cell c) {
    // Paths are searched before the cell's own code, and the first path that holds the cell
    // decides.
    for (size_t k = 0; k < lv.paths.size(); ++k) {
        const std::vector<Cell>& p = lv.paths[k].cells;
        if (std::find(p.begin(), p.end(), c) == p.end()) continue;
        // One count-down cell anywhere on the path turns the whole path to colour 0, not just the
        // cells next to it.
        for (const Cell& q : p)
            if (lv.cell(q.x, q.y) && lv.code[q.x][q.y] == 36) return 0;
        // The second path has k = 1 and gives colour 2; index 0 is never given by position alone.
        return static_cast<int>(k) + 1;
    }
    if (lv.cell(c.x, c.y) && lv.code[c.x][c.y] >= 42 && lv.code[c.x][c.y] <= 44)
        return lv.code[c.x][c.y] - 42;
    return -1;
}

// The macro is a bare loop header, so continue and break in a test body act on levels.
#define FOR_EACH_LEVEL(lv) for (const Level& lv : levels())
// ADD_FAILURE records the failure and goes on, so one run lists every offending level. The macro
// ends in an open stream: the caller adds the text and the semicolon.
#define LEVEL_FAIL(lv) ADD_FAILURE() << "level " << (lv).number << ": "

TEST(LevelRows, GivenRowsAreKeptVerbatim) {
    const std::map<int, std::string> given = {{1, "1[25#4|0:1000]1000"},
                                              {2, "2[30#4|17:0]1100"},
                                              {7, "7[25#4|1:25,2:25,3:25]1900"},
                                              {8, "8[18#4|14:0]2100"},
                                              {10, "10[70#3|17:0,1:20,2:20]4250"},
                                              {14, "14[120#3|0:3000]2950"},
                                              {34, "34[18#4|17:0,18:0,1:30]3550"},
                                              {35, "35[25#4|21:4]1700"},
                                              {45, "45[30#4|23:0:25:0,23:0:25:0]2700"},
                                              {88, "88[30#5|19:0]2200"}};
    // The map is keyed by the 1-based level number and levels() is indexed from 0, hence the minus
    // one.
    for (const auto& g : given) EXPECT_EQ(levels()[g.first - 1].row, g.second) << "level " << g.first;
    EXPECT_EQ(levels()[0].tiles,
              "2#0#2^2#1#2^2#2#2^2#3#2^2#4#2^2#5#2^3#0#2^3#1#2^3#2#2^3#3#2^3#4#2^3#5#2^4#0#2^4#1#2^4#2#2^4#3#"
              "2^4#4#2^4#5#2^5#0#2^5#1#2^5#2#2^5#3#2^5#4#2^5#5#2^6#0#2^6#1#2^6#2#2^6#3#2^6#4#2^6#5#2");
}

TEST(LevelRows, EveryRowFollowsTheFormat) {
    FOR_EACH_LEVEL(lv) {
        // A row that could not be read gets this one message; checking its remaining fields would
        // only add failures that follow from it.
        if (!lv.rowError.empty()) {
            LEVEL_FAIL(lv) << lv.rowError << " in '" << lv.row << "'";
            continue;
        }
        if (lv.budget < 1) LEVEL_FAIL(lv) << "budget must be above 0";
        if (lv.colors < 1 || lv.colors > 6) LEVEL_FAIL(lv) << "colour count " << lv.colors << " outside 1..6";
        if (lv.targets.empty()) LEVEL_FAIL(lv) << "no target";
        if (lv.star < 1) LEVEL_FAIL(lv) << "star score must be above 0";
    }
}

TEST(LevelRows, TargetsAreOnesTheGameCanCount) {
    // The range check below accepts 0 to 29, but only the codes in this set pass as countable.
    // Code 15 is left out and gets its own message.
    const std::set<int> supported = {0, 1, 2, 3, 4, 5, 6, 12, 14, 17, 18, 19, 21, 23, 24};
    FOR_EACH_LEVEL(lv) {
        for (const RowTarget& t : lv.targets) {
            // An out-of-range code skips the other checks, which are written for particular codes.
            if (t.code < 0 || t.code > 29) {
                LEVEL_FAIL(lv) << "target code " << t.code << " outside 0..29";
                continue;
            }
            if (t.code == 15)
                LEVEL_FAIL(lv) << "link ice is never counted, so a link-ice target can never be met";
            else if (!supported.count(t.code))
                LEVEL_FAIL(lv) << "target code " << t.code << " is not one the game counts";
            // fields holds the code itself as its first piece, so 14:0 has two fields and
            // 23:0:25:0 has four.
            size_t want = (t.code == 23 || t.code == 24) ? 4 : 2;
            if (t.fields.size() != want)
                LEVEL_FAIL(lv) << "target code " << t.code << " needs " << want << " fields";
            // Colour targets number colours from 1, so the code may be at most the level's colour
            // count: 2:20 fits a level with three colours, 4:20 does not.
            if (t.code >= 1 && t.code <= 9 && (t.code > lv.colors || t.amount < 1))
                LEVEL_FAIL(lv) << "colour target " << t.code << " needs colour count >= code and an amount";
            // The field count is tested again because the failure above does not stop the loop,
            // and fields[2] and fields[3] must exist before they are read.
            if (t.code == 24 && t.fields.size() == 4) {
                // atoi gives 0 for text that is not a number, so a malformed lower bound ends up
                // in the shorter-than-3 failure.
                int lo = std::atoi(t.fields[2].c_str()), hi = std::atoi(t.fields[3].c_str());
                if (hi <= lo) LEVEL_FAIL(lv) << "number target needs MacNumberMax above MacNumberMin";
                if (lo < 3) LEVEL_FAIL(lv) << "number target asks for chains shorter than 3";
                if (t.amount < 1) LEVEL_FAIL(lv) << "number target needs at least one entry";
                if (t.amount > level_limits::kMaxNumberEntries)
                    LEVEL_FAIL(lv) << "number target has more entries than the game keeps";
            }
            // Code 21 cells are the from-mode pieces counted here. On a board without them the
            // upper limit is 0, so no amount can pass.
            if (t.code == 12 && (t.amount < 1 || t.amount > lv.count({21})))
                LEVEL_FAIL(lv) << "from-mode target exceeds the from-mode pieces on the board";
            // Codes 20 and 21 both count towards the pieces already placed: two of the first and
            // one of the second need an amount of at least 3.
            if (t.code == 21 && t.amount < lv.count({20}) + lv.count({21}))
                LEVEL_FAIL(lv) << "mao target below the special pieces the board already starts with";
        }
        // Targets are only counted while there is no score target.
        if (lv.hasTarget(0) && (lv.targets.size() > 1 || !lv.hidden.empty()))
            LEVEL_FAIL(lv) << "a score target must be the level's only target";
    }
}

TEST(LevelBoards, EveryBoardFollowsTheFormat) {
    std::set<int> supported = {36, 41, 42, 43, 44, 45, 46, 47, 48};
    // Together with the listed values this accepts 1 to 22, 36 and 41 to 48. Code 0 means no cell
    // and is skipped by the check below.
    for (int c = 1; c <= 22; ++c) supported.insert(c);
    FOR_EACH_LEVEL(lv) {
        if (!lv.tileError.empty()) {
            LEVEL_FAIL(lv) << lv.tileError;
            continue;
        }
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y)
                if (lv.code[x][y] && !supported.count(lv.code[x][y]))
                    LEVEL_FAIL(lv) << "cell " << x << "," << y << " has unsupported code " << lv.code[x][y];
        // Rows count from 0, so topRow 8 is a height of 9. The sum is only the true height when
        // bottomRow is 0, which the next line requires.
        int height = lv.topRow + 1;
        if (lv.bottomRow != 0) LEVEL_FAIL(lv) << "the board must start at row 0";
        if (!(height >= 5 && height <= 9) && height != 18 && height != 27)
            LEVEL_FAIL(lv) << "height " << height << ": 5 to 9 rows, or 18 or 27 for a board that scrolls";
        // Eight cells of 60 units fill the 480-unit width of a portrait screen; a ninth is cut off.
        if (lv.maxCol - lv.minCol + 1 > 8)
            LEVEL_FAIL(lv) << "board is " << lv.maxCol - lv.minCol + 1 << " columns wide: 8 at most";
        // Codes 42, 43 and 44 name colour indexes 0, 1 and 2, so code 44 needs a level with at
        // least three colours.
        for (int k = 0; k < 3; ++k)
            if (lv.count({42 + k}) && lv.colors < k + 1)
                LEVEL_FAIL(lv) << "code " << 42 + k << " needs more colours";
        if (lv.count({36}) > lv.colors) LEVEL_FAIL(lv) << "more count-down pieces than colours";
    }
}

TEST(LevelBoards, TargetsFindWhatTheyCount) {
    FOR_EACH_LEVEL(lv) {
        // Ice that also carries land satisfies this line and the land line below alike, because
        // codes 7 to 10 are in both lists.
        if (lv.hasTarget(14) && !lv.count(kIce)) LEVEL_FAIL(lv) << "ice target without ice";
        if (lv.hasTarget(17) && !lv.count(kLand)) LEVEL_FAIL(lv) << "land target without land";
        if (lv.hasTarget(18) && !lv.count(kMud)) LEVEL_FAIL(lv) << "mud target without mud";
        if (lv.hasTarget(19) && !lv.count({19})) LEVEL_FAIL(lv) << "monster target without monsters";
        if (lv.hasTarget(23) && !lv.count({36}))
            LEVEL_FAIL(lv) << "count-down target without count-down pieces";
        // This complements the row check: the target needs a code 22 cell as well as enough code
        // 21 pieces.
        if (lv.hasTarget(12) && !lv.count({22})) LEVEL_FAIL(lv) << "from-mode target without a from-to piece";
        // The rule runs both ways: the target needs the pieces, and the pieces need the target.
        if (lv.count({36}) && !lv.hasTarget(23))
            LEVEL_FAIL(lv) << "count-down pieces need the count-down target";
        // Hidden-picture covers replace the land in the grid; that land could never be cleared.
        if (!lv.hidden.empty() && lv.count(kLand)) LEVEL_FAIL(lv) << "hidden pictures and land on one board";
        if (lv.hasTarget(21)) {
            // Turn-count requests only happen in move levels; a time level needs its first piece placed.
            if (lv.timed() && !lv.count({20}))
                LEVEL_FAIL(lv) << "timed mao level without a mao piece on the board";
            // Mao pieces are collected from row 0 only: every column must let them fall there.
            for (int x = lv.minCol; x <= lv.maxCol; ++x) {
                // any stays false for a column without cells, which then has nothing to prove.
                bool any = false, blocked = false;
                for (int y = 0; y <= lv.topRow; ++y) {
                    // Gaps do not block a column; only the cells that exist are tested.
                    if (!lv.cell(x, y)) continue;
                    any = true;
                    // A cell of code 1 or 22 stops the fall, and so does a fence of value 99 on a
                    // top edge. Fences of other values do not count as blocking here.
                    if (lv.code[x][y] == 1 || lv.code[x][y] == 22 || lv.heng[x][y] == 99) blocked = true;
                }
                // Row 0 must itself be playable. A column whose lowest cell sits higher fails even
                // when nothing in it is blocked.
                if (any && (blocked || !lv.playable(x, 0)))
                    LEVEL_FAIL(lv) << "column " << x << " cannot take a mao piece down to row 0";
            }
        }
        if (tall(lv)) {
            // The window scrolls once no block of a target kind is left in it.
            std::vector<int> kinds;
            // The kinds follow the level's own targets. A tall level with none of these three
            // targets leaves the list empty, so the search below finds nothing and the level
            // fails.
            if (lv.hasTarget(14)) kinds.insert(kinds.end(), kIce.begin(), kIce.end());
            if (lv.hasTarget(17)) kinds.insert(kinds.end(), kLand.begin(), kLand.end());
            if (lv.hasTarget(18)) kinds.insert(kinds.end(), kMud.begin(), kMud.end());
            bool found = false;
            // The first window is the top nine rows: topRow 17 gives rows 9 to 17, topRow 26 gives
            // 18 to 26. A tall board has topRow of at least 9, so the lower bound cannot go
            // negative.
            for (int x = 0; x < kCols; ++x)
                for (int y = lv.topRow - 8; y <= lv.topRow; ++y)
                    if (in(kinds, lv.code[x][y])) found = true;
            if (!found)
                LEVEL_FAIL(lv) << "tall board without target blocks in its first window scrolls at once";
            if ((lv.topRow + 1) % 9 != 0) LEVEL_FAIL(lv) << "tall boards scroll by nine rows";
        }
    }
}

// The board as the refill check reads it: layout, unbreakable fences, portals.
levelgen::LevelDesign refillView(const Level& lv) {
    // levelgen has its own Cell and map object types, so the level is copied over coordinate by
    // coordinate instead of being passed on.
    levelgen::LevelDesign d;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            d.code[x][y] = lv.code[x][y];
            // The flag tells the edges apart: true for the top edge from heng, false for the left
            // edge from shu. Only value 99 is copied, so other fences do not hold up the refill
            // check.
            if (lv.heng[x][y] == 99) d.fences.push_back({{x, y}, true, 99});
            if (lv.shu[x][y] == 99) d.fences.push_back({{x, y}, false, 99});
        }
    // Points keep their order from the map, one object for each portal.
    for (const ObjectCells& p : lv.portals) {
        levelgen::MapObject o;
        for (const Cell& c : p.cells) o.cells.push_back({c.x, c.y});
        d.portals.push_back(o);
    }
    return d;
}

TEST(LevelBoards, EveryPlayableCellIsRefilled) {
    FOR_EACH_LEVEL(lv) {
        // Every cell returned becomes its own failure, so a cut-off area is listed in full.
        for (const levelgen::Cell& c : levelgen::unfedCells(refillView(lv)))
            LEVEL_FAIL(lv) << "cell " << c.x << "," << c.y << " is never refilled once emptied";
    }
}

TEST(LevelBoards, BlocksLeaveHalfTheBoardFreeAndEveryFreeCellFed) {
    FOR_EACH_LEVEL(lv) {
        // cells counts the playable cells, the base for the one-half limit; blocks counts those
        // under ice, link ice or mud.
        int cells = 0, blocks = 0;
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) {
                const int c = lv.code[x][y];
                if (c == 0 || c == 1) continue;
                ++cells;
                // Land by itself, as in codes 3 and 4, is not a block. The three lists share no
                // code, and the conditional adds one at most for a cell.
                blocks += in(kIce, c) || in(kLinkIce, c) || in(kMud, c) ? 1 : 0;
            }
        // Integer division rounds the limit down: 45 cells allow 22 blocks, and 23 fail.
        if (blocks > cells / 2) LEVEL_FAIL(lv) << blocks << " of " << cells << " cells under blocks";
        // Stricter than the check before: here the blocks are still standing, so a free cell fed
        // only through one of them is reported.
        for (const levelgen::Cell& c : levelgen::unfedCellsWhileBlocksStand(refillView(lv)))
            LEVEL_FAIL(lv) << "cell " << c.x << "," << c.y << " gets no new piece while the blocks stand";
    }
}

TEST(LevelMaps, EveryMapLoadsWithBothFenceLayers) {
    FOR_EACH_LEVEL(lv) {
        // The error must be tested before the map pointer is followed on the next step.
        if (!lv.mapError.empty()) {
            LEVEL_FAIL(lv) << "map: " << lv.mapError;
            continue;
        }
        const engine::TmxMap& m = *lv.map;
        if (m.width() != kCols || m.height() != kRows || m.tileWidth() != 32 || m.tileHeight() != 32)
            LEVEL_FAIL(lv) << "maps are 9 x 27 tiles of 32 pixels";
        for (const char* name : {"heng", "shu"}) {
            const engine::TmxLayer* l = m.layer(name);
            if (l->width != kCols || l->height != kRows)
                LEVEL_FAIL(lv) << "layer " << name << " is not 9 x 27";
        }
    }
}

TEST(LevelMaps, FenceTilesUseKnownIdsBetweenPlayableCells) {
    // Apart from 0 the two sets share no id, so a fence tile drawn in the wrong layer is reported
    // even though the other layer accepts it.
    const std::set<uint32_t> hengIds = {0, 24, 25, 28, 29, 32, 33}, shuIds = {0, 26, 27, 30, 31, 34, 35};
    FOR_EACH_LEVEL(lv) {
        if (!lv.map) continue;
        for (int x = 0; x < kCols; ++x)
            for (int t = 0; t < kRows; ++t) {
                // These lookups test the raw tile ids of the file; the loop below tests the fence
                // values already converted to cell edges.
                if (!hengIds.count(lv.map->layer("heng")->tileAt(x, t)))
                    LEVEL_FAIL(lv) << "heng tile " << lv.map->layer("heng")->tileAt(x, t) << " at " << x
                                   << "," << t;
                if (!shuIds.count(lv.map->layer("shu")->tileAt(x, t)))
                    LEVEL_FAIL(lv) << "shu tile " << lv.map->layer("shu")->tileAt(x, t) << " at " << x << ","
                                   << t;
            }
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) {
                // A top edge lies between y and y + 1. For row 26 the neighbour is row 27, which
                // playable() rejects by its range check, so a fence on the grid's upper border
                // fails.
                if (lv.heng[x][y] && !(lv.playable(x, y) && lv.playable(x, y + 1)))
                    LEVEL_FAIL(lv) << "fence on the top edge of " << x << "," << y
                                   << " is not between two cells";
                // A left edge lies between x - 1 and x, so a fence at column 0 asks for column -1
                // and fails in the same way.
                if (lv.shu[x][y] && !(lv.playable(x - 1, y) && lv.playable(x, y)))
                    LEVEL_FAIL(lv) << "fence on the left edge of " << x << "," << y
                                   << " is not between two cells";
            }
    }
}

TEST(LevelMaps, ObjectPointsSitOnCellCentres) {
    FOR_EACH_LEVEL(lv) {
        // The four groups share one type, so a single loop covers paths, portals, hidden pictures
        // and tutorial steps.
        for (const auto* g : {&lv.paths, &lv.portals, &lv.hidden, &lv.help})
            for (const ObjectCells& o : *g) {
                if (!o.centred) LEVEL_FAIL(lv) << "an object point is not on a cell centre";
                for (const Cell& c : o.cells)
                    if (c.x < 0 || c.x >= kCols || c.y < 0 || c.y >= kRows)
                        LEVEL_FAIL(lv) << "object point outside the grid at " << c.x << "," << c.y;
            }
    }
}

TEST(LevelMaps, PathsRunOverPlainCells) {
    FOR_EACH_LEVEL(lv) {
        // Path k takes colour index k + 1, so the last index must stay below the colour count:
        // four colours allow three paths. The cast keeps the comparison signed, as colors - 1
        // would turn huge for a count of 0.
        if (static_cast<int>(lv.paths.size()) > lv.colors - 1)
            LEVEL_FAIL(lv) << lv.paths.size() << " paths need more than " << lv.colors << " colours";
        // The set spans all paths of the level, so it catches a path crossing itself as well as
        // two paths sharing a cell.
        std::set<Cell> used;
        for (const ObjectCells& p : lv.paths) {
            if (p.cells.size() < 2) LEVEL_FAIL(lv) << "a path needs at least two cells";
            for (size_t i = 0; i < p.cells.size(); ++i) {
                const Cell& c = p.cells[i];
                // Path cells are repainted as plain fruit: anything else on them would be lost.
                if (!lv.cell(c.x, c.y) || lv.code[c.x][c.y] != 2)
                    LEVEL_FAIL(lv) << "path cell " << c.x << "," << c.y << " is not a plain fruit cell";
                if (!used.insert(c).second)
                    LEVEL_FAIL(lv) << "path cell " << c.x << "," << c.y << " used twice";
                // Paths move straight only, unlike tutorial chains, which may also step
                // diagonally.
                if (i > 0 && !adjacent4(p.cells[i - 1], c))
                    LEVEL_FAIL(lv) << "path steps from " << p.cells[i - 1].x << "," << p.cells[i - 1].y
                                   << " to " << c.x << "," << c.y << " are not neighbours";
            }
        }
    }
}

TEST(LevelMaps, PortalsPairTwoPlayableCells) {
    FOR_EACH_LEVEL(lv) {
        for (const ObjectCells& p : lv.portals) {
            // Both points are read by index below, so a portal with another number of points is
            // skipped after its failure.
            if (p.cells.size() != 2) {
                LEVEL_FAIL(lv) << "a portal has " << p.cells.size() << " points instead of 2";
                continue;
            }
            // playable() rules out missing cells and code 1 but lets code 22 through, so that code
            // is refused separately.
            for (const Cell& c : p.cells)
                if (!lv.playable(c.x, c.y) || lv.code[c.x][c.y] == 22)
                    LEVEL_FAIL(lv) << "portal cell " << c.x << "," << c.y << " is not playable";
            if (p.cells[0] == p.cells[1]) LEVEL_FAIL(lv) << "portal leads to its own cell";
        }
    }
}

TEST(LevelMaps, HiddenPicturesCoverTheirRectangles) {
    // Sizes are width, then height: hidepic3 is 3 wide and 2 high, hidepic4 the reverse.
    const std::map<std::string, std::pair<int, int>> sizes = {{"hidepic1", {2, 2}}, {"hidepic2", {2, 2}},
                                                              {"hidepic3", {3, 2}}, {"hidepic4", {2, 3}},
                                                              {"hidepic5", {3, 3}}, {"hidepic6", {3, 3}}};
    FOR_EACH_LEVEL(lv) {
        // Shared by all pictures of the level, so overlaps between different pictures are found.
        std::set<Cell> used;
        for (const ObjectCells& h : lv.hidden) {
            auto it = sizes.find(h.name);
            if (it == sizes.end()) {
                LEVEL_FAIL(lv) << "unknown hidden picture '" << h.name << "'";
                continue;
            }
            int w = it->second.first, ht = it->second.second;
            // Sets make the order after the first cell irrelevant but also swallow repeats, which
            // is why the list's length is compared too: five points with one repeated would
            // otherwise match a 2 x 2 picture.
            std::set<Cell> want, got(h.cells.begin(), h.cells.end());
            const Cell& o = h.cells.front();
            // The rectangle grows right and up from the first cell. For hidepic4 at 3,1 it is
            // columns 3 to 4 and rows 1 to 3; starting the list at another corner shifts it and
            // the comparison fails.
            for (int i = 0; i < w; ++i)
                for (int j = 0; j < ht; ++j) want.insert({o.x + i, o.y + j});
            // The picture is anchored at the bottom-left corner of its first cell.
            if (got != want || h.cells.size() != want.size())
                LEVEL_FAIL(lv) << h.name << " must list its " << w << " x " << ht
                               << " cells, bottom-left first";
            for (const Cell& c : h.cells) {
                if (!lv.cell(c.x, c.y) || !getsCover(lv.code[c.x][c.y]))
                    LEVEL_FAIL(lv) << h.name << " cell " << c.x << "," << c.y << " gets no cover";
                if (!used.insert(c).second)
                    LEVEL_FAIL(lv) << "hidden pictures overlap at " << c.x << "," << c.y;
            }
        }
    }
}

TEST(LevelMaps, TutorialStepsAreLegalChainsOnTheStartingBoard) {
    const std::map<int, std::vector<std::string>> expected = {
        {1, {"level001_help1_jelly.png", "level001_help2_jelly.png"}},
        {2, {"level002_help1_jelly.png"}},
        {3, {"level003_help1_jelly.png"}},
        {4, {"level004_help1_jelly.png"}},
        {11, {"level011_help1_jelly.png"}},
        {15, {"level015_help1_jelly.png"}}};
    FOR_EACH_LEVEL(lv) {
        std::vector<std::string> files;
        for (const ObjectCells& s : lv.help) files.push_back(s.helpFile);
        auto it = expected.find(lv.number);
        // A level absent from the map must have no tutorial steps at all, and the order of the
        // pictures counts for level 1, which has two.
        EXPECT_EQ(files, it == expected.end() ? std::vector<std::string>() : it->second)
            << "level " << lv.number;
        for (const ObjectCells& s : lv.help) {
            // The step counts only a chain of exactly its cells, and a chain needs three.
            if (s.cells.size() < 3) LEVEL_FAIL(lv) << "tutorial step with fewer than 3 cells";
            // Made anew for each step: a chain may not repeat a cell, but a later step may use the
            // same cells again.
            std::set<Cell> seen;
            for (size_t i = 0; i < s.cells.size(); ++i) {
                const Cell& c = s.cells[i];
                if (!seen.insert(c).second)
                    LEVEL_FAIL(lv) << "tutorial cell " << c.x << "," << c.y << " twice";
                if (!lv.cell(c.x, c.y) || !in({2, 3, 4, 42, 43, 44}, lv.code[c.x][c.y]))
                    LEVEL_FAIL(lv) << "tutorial cell " << c.x << "," << c.y << " holds no free piece";
                // On a board of up to nine rows the limit is 0 or less and never applies; with
                // topRow 17, cells below row 9 fail.
                if (c.y < lv.topRow - 8)
                    LEVEL_FAIL(lv) << "tutorial cell " << c.x << "," << c.y << " below the window";
                // The first cell has no predecessor. Each later one must touch the cell before it,
                // diagonals included, with no fence of the map closing that link.
                if (i > 0 && !(adjacent8(s.cells[i - 1], c) && lv.linkOpen(s.cells[i - 1], c)))
                    LEVEL_FAIL(lv) << "tutorial chain cannot step to " << c.x << "," << c.y;
                // Every colour is compared with that of the first cell, and an unknown colour is
                // reported as random instead. If the first cell itself is random, later cells with
                // a known colour are reported as mixed too.
                int colour = startingColour(lv, c);
                if (colour < 0)
                    LEVEL_FAIL(lv) << "tutorial cell " << c.x << "," << c.y << " starts with a random colour";
                else if (colour != startingColour(lv, s.cells[0]))
                    LEVEL_FAIL(lv) << "tutorial chain mixes colours at " << c.x << "," << c.y;
            }
        }
    }
}

TEST(LevelAssets, NamedPicturesExistInTheBuiltAssets) {
    namespace fs = std::filesystem;
    fs::path root = VELMORA_ASSET_ROOT;
    // Without the built assets there is nothing to compare with, so the test is skipped instead of
    // failing for each picture.
    if (!fs::is_directory(root)) GTEST_SKIP() << "no built asset tree at " << root;
    // Only file names are kept, so a picture may lie in any folder under the root.
    std::set<std::string> present;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) present.insert(e.path().filename().string());
    FOR_EACH_LEVEL(lv) {
        // Hidden pictures are named in the map without their ending, which is added here; help
        // files are already full file names.
        for (const ObjectCells& h : lv.hidden)
            if (!present.count(h.name + "_jelly.png"))
                LEVEL_FAIL(lv) << h.name << "_jelly.png is not in " << root;
        for (const ObjectCells& s : lv.help)
            if (!present.count(s.helpFile)) LEVEL_FAIL(lv) << s.helpFile << " is not in " << root;
    }
}

TEST(LevelContent, EveryLevelHasATargetAndEveryMechanicThreeLevels) {
    std::map<std::string, int> seen;
    FOR_EACH_LEVEL(lv) {
        // Levels are held in number order, so leaving the loop here drops just those after kPlayed
        // from the counts.
        if (lv.number > kPlayed) break;
        if (lv.targets.empty() && lv.hidden.empty()) LEVEL_FAIL(lv) << "no target";
        // A set, so a mechanic counts once for a level however many cells or targets use it.
        std::set<std::string> m;
        for (const RowTarget& t : lv.targets) {
            if (t.code == 0) m.insert("score");
            if (t.code >= 1 && t.code <= 9) m.insert("colour target");
            if (t.code == 21) m.insert("mao");
            // The last field separates the two kinds: 23:0:25:0 is a plain count-down, and any
            // text other than 0 there makes it a moving one. The size is tested first so that the
            // field exists.
            if (t.code == 23)
                m.insert(t.fields.size() == 4 && t.fields[3] != "0" ? "moving count-down" : "count-down");
            if (t.code == 24) m.insert("number target");
        }
        if (lv.count(kLand)) m.insert("land");
        if (lv.count(kIce)) m.insert("ice");
        if (lv.count(kMud)) m.insert("mud");
        if (lv.count(kLinkIce)) m.insert("link ice");
        if (lv.count({19})) m.insert("monster");
        if (lv.count({21})) m.insert("from-mode");
        // The fence value becomes part of the name, so values 1, 2 and 99 are counted as separate
        // mechanics.
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y)
                for (int v : {lv.heng[x][y], lv.shu[x][y]})
                    if (v) m.insert("fence " + std::to_string(v));
        if (!lv.paths.empty()) m.insert("path");
        if (!lv.portals.empty()) m.insert("portal");
        if (!lv.hidden.empty()) m.insert("hidden picture");
        if (lv.timed()) m.insert("time");
        if (tall(lv)) m.insert("tall board");
        for (const std::string& s : m) ++seen[s];
    }
    // These names must match the strings inserted above letter for letter. Looking up a name that
    // was never seen creates a count of 0, so a misspelling shows up as a failure.
    for (const char* name :
         {"score",      "colour target",     "land",      "ice",           "mud",
          "monster",    "fence 1",           "fence 2",   "fence 99",      "mao",
          "count-down", "moving count-down", "path",      "portal",        "hidden picture",
          "time",       "link ice",          "from-mode", "number target", "tall board"})
        EXPECT_GE(seen[name], 3) << name;
}

}  // namespace
}  // namespace levelcheck

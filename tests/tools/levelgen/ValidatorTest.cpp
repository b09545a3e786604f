// Validator of the committed level content: every limit the level formats put on the 352 levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "Board.h"
#include "LevelContent.h"
#include "level/LevelLimits.h"

namespace levelcheck {
namespace {

// A code can sit in more than one list: 7 to 10 are land and ice, 13 to 16 land and link ice, 45
// to 48 land and mud. One cell can therefore answer both a land target and an ice target. The ice,
// link-ice and mud lists share no code with each other.
const std::vector<int> kLand = {3, 4, 7, 8, 9, 10, 13, 14, 15, 16, 45, 46, 47, 48, 49};
const std::vector<int> kIce = {5, 6, 7, 8, 9, 10};
const std::vector<int> kLinkIce = {11, 12, 13, 14, 15, 16};
const std::vector<int> kMud = {17, 18, 45, 46, 47, 48};

bool in(const std::vector<int>& v, int c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}
// The larger of the two offsets must be exactly 1, so diagonals pass and a cell is not its own
// neighbour: (3,4) to (4,5) gives 1, (3,4) to (3,4) gives 0.
bool adjacent8(Cell a, Cell b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) == 1;
}
// The offsets are added, so a diagonal step gives 2 and fails. Paths are held to this stricter
// test, while tutorial chains use adjacent8.
bool adjacent4(Cell a, Cell b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}
// Cells that get a hidden-picture cover: fruit cells and mud cells.
bool getsCover(int c) {
    // Codes 1 and 19 to 41 fall outside both ranges, so a hidden picture laid over a monster (19)
    // or a count-down piece (36) is reported as getting no cover.
    return (c >= 2 && c <= 18) || (c >= 42 && c <= 49);
}
// topRow is a 0-based index, so a board of nine rows has topRow 8 and is not tall; the tenth row
// makes it so.
bool tall(const Level& lv) {
    return lv.topRow > 8;
}

// Index into the level's colours of the piece a cell starts with, or -1 when it is drawn at random:
// codes 42 to 44 name the first three colours and 49 the first on land; path k is painted with colour k + 1,
// or with the first colour when it runs through a count-down cell.
int startingColour(const Level& lv, Cell c) {
    // Paths are looked up before the cell's own code, so a path's paint wins over what the code
    // alone would give. The first path that holds the cell decides.
    for (size_t k = 0; k < lv.paths.size(); ++k) {
        const std::vector<Cell>& p = lv.paths[k].cells;
        if (std::find(p.begin(), p.end(), c) == p.end()) continue;
        // The whole path is searched, not just the cell asked for: one count-down cell anywhere on
        // it gives colour 0 to each of its cells.
        for (const Cell& q : p)
            if (lv.cell(q.x, q.y) && lv.code[q.x][q.y] == 36) return 0;
        // Path 0 yields index 1, path 1 index 2. Index 0 is skipped, which is why
        // PathsRunOverPlainCells allows only colors - 1 paths.
        return static_cast<int>(k) + 1;
    }
    if (lv.cell(c.x, c.y) && lv.code[c.x][c.y] >= 42 && lv.code[c.x][c.y] <= 44)
        return lv.code[c.x][c.y] - 42;
    if (lv.cell(c.x, c.y) && lv.code[c.x][c.y] == 49) return 0;
    // Count-down pieces take the colours in turn, column by column from the left, bottom up.
    if (lv.cell(c.x, c.y) && lv.code[c.x][c.y] == 36) {
        // The index is the number of count-down pieces met before this one. With pieces at (2,1),
        // (2,5) and (4,0) the scan meets them in that order and they get 0, 1 and 2. The return
        // comes before the addition, so a piece does not count itself.
        int index = 0;
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) {
                if (x == c.x && y == c.y) return index;
                index += lv.code[x][y] == 36;
            }
    }
    // Cells off the board end here too, since the code lookups are guarded by cell(). Callers must
    // test for a negative value before using it as a colour index.
    return -1;
}

// What a level brings, read from its content.
std::set<std::string> mechanicsOf(const Level& lv) {
    // These strings are keys: they are compared with HelpPicture::mechanic and with the name list
    // in EveryLevelHasATargetAndEveryMechanicThreeLevels, so a renamed one must change in those
    // places too. Being a set, it names a mechanic once per level however many cells bring it.
    std::set<std::string> m;
    for (const RowTarget& t : lv.targets) {
        if (t.code == 0) m.insert("score");
        if (t.code >= 1 && t.code <= 9) m.insert("colour target");
        if (t.code == 21) m.insert("mao");
        // The fourth field decides: 23:0:25:0 is a plain count-down, and a last field other than
        // the text "0" makes it a moving one. A row with both kinds of target brings both names.
        if (t.code == 23)
            m.insert(t.fields.size() == 4 && t.fields[3] != "0" ? "moving count-down" : "count-down");
        if (t.code == 24) m.insert("number target");
    }
    // The lists overlap, so a single cell can add two names: code 7 brings land as well as ice.
    if (lv.count(kLand)) m.insert("land");
    if (lv.count(kIce)) m.insert("ice");
    if (lv.count(kMud)) m.insert("mud");
    if (lv.count(kLinkIce)) m.insert("link ice");
    if (lv.count({19})) m.insert("monster");
    if (lv.count({21})) m.insert("from-mode");
    // The fence value becomes part of the name, giving "fence 1" or "fence 99", and a map with
    // several values brings several names.
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            for (int v : {lv.heng[x][y], lv.shu[x][y]})
                if (v) m.insert("fence " + std::to_string(v));
    if (!lv.paths.empty()) m.insert("path");
    if (!lv.portals.empty()) m.insert("portal");
    if (!lv.hidden.empty()) m.insert("hidden picture");
    // timed() goes by the budget alone: a budget of 60 or more is read as seconds, so a move
    // budget has to stay below 60.
    if (lv.timed()) m.insert("time");
    if (tall(lv)) m.insert("tall board");
    return m;
}

// Field 0 is the code, field 1 the amount, and longer targets carry more: for 23:0:25:0, field 2
// gives 25. A missing target or field gives -1, which callers compare like any other number, so
// each comparison must come out false for -1 where the target is required.
int targetAmount(const Level& lv, int code, size_t field = 1) {
    const RowTarget* t = lv.target(code);
    return t && t->fields.size() > field ? std::atoi(t->fields[field].c_str()) : -1;
}

// An empty chain gives false, so a check built on this fails for a step without cells.
bool anyCell(const ObjectCells& s, const std::function<bool(Cell)>& pred) {
    return std::any_of(s.cells.begin(), s.cells.end(), pred);
}

// A side neighbour of a step cell holds one of the codes.
bool besideStep(const Level& lv, const ObjectCells& s, const std::vector<int>& codes) {
    // Only the four side neighbours count, not diagonals. cell() bounds the neighbour before its
    // code is read, so a chain along the grid's edge needs no special case.
    return anyCell(s, [&](Cell c) {
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k)
            if (lv.cell(c.x + dx[k], c.y + dy[k]) && in(codes, lv.code[c.x + dx[k]][c.y + dy[k]]))
                return true;
        return false;
    });
}

// A fence of one of the values on an edge of a step cell.
bool fencedStep(const Level& lv, const ObjectCells& s, const std::vector<int>& values) {
    return anyCell(s, [&](Cell c) {
        // A cell stores only its top and left fences. Its bottom edge is the top edge of the cell
        // below, and its right edge is the left edge of the cell to the right; the two conditions
        // keep those lookups inside the grid. The step cell itself must already lie in the grid.
        for (int v : {lv.heng[c.x][c.y], lv.shu[c.x][c.y], c.y > 0 ? lv.heng[c.x][c.y - 1] : 0,
                      c.x + 1 < kCols ? lv.shu[c.x + 1][c.y] : 0})
            if (v && in(values, v)) return true;
        return false;
    });
}

// A link is diagonal when both coordinates change between consecutive cells: (2,2) to (3,3) is,
// (2,2) to (2,3) is not. One such link is enough. Whether the cells are neighbours at all is
// checked by the tutorial test.
bool hasDiagonalLink(const ObjectCells& s) {
    for (size_t i = 1; i < s.cells.size(); ++i)
        if (s.cells[i].x != s.cells[i - 1].x && s.cells[i].y != s.cells[i - 1].y) return true;
    return false;
}

// What each help picture draws, checked against the step and the level that show it: the mechanic
// it teaches, whether its chain turns diagonally, and what its drawing needs of the board (the
// numbers it prints are the level's own). Empty from `fits` means the step matches.
struct HelpPicture {
    std::string name;  // file name before "_%d_jelly.png"
    // Must match a name from mechanicsOf, or one that TheFirstLevelOfEachMechanicIntroducesIt adds
    // or renames itself, or the picture never counts as introducing anything.
    std::string mechanic;
    // Compared for equality with hasDiagonalLink: true demands at least one diagonal link in the
    // step, false demands none.
    bool diagonal = false;
    // The text is printed after "needs", so it should read as the thing required, not as the fault
    // found.
    std::function<std::string(const Level&, const ObjectCells&)> fits;
};

// The table is a function-local static, built on the first call. helpPicture hands out pointers
// into it, which stay valid because the vector is const and lives until the program ends.
const std::vector<HelpPicture>& helpPictures() {
    using Fits = std::function<std::string(const Level&, const ObjectCells&)>;
    // Turns a condition into the misfit text: empty when it holds, the requirement when it does
    // not. The table's lambdas capture this helper by value because they outlive the call that
    // builds them.
    auto ok = [](bool good, const std::string& why) { return good ? std::string() : why; };
    auto anywhere = [](const Level&, const ObjectCells&) { return std::string(); };
    static const std::vector<HelpPicture> pictures = {
        {"level001_help1", "score", false, Fits(anywhere)},
        {"level001_help2", "path", false,
         [ok](const Level& lv, const ObjectCells& s) {
             // One chain cell on one path is enough here. That the chain keeps to a single colour
             // is left to the tutorial test.
             bool onPath = anyCell(s, [&](Cell c) {
                 for (const ObjectCells& p : lv.paths)
                     if (std::find(p.cells.begin(), p.cells.end(), c) != p.cells.end()) return true;
                 return false;
             });
             return ok(onPath && targetAmount(lv, 0) == 1000, "a chain on a belt and a score target of 1000");
         }},
        {"level002_help1", "land", false,
         [ok](const Level& lv, const ObjectCells& s) {
             // Unlike the checks built on anyCell, one cell off land is enough to fail.
             return ok(std::all_of(s.cells.begin(), s.cells.end(),
                                   [&](Cell c) { return in(kLand, lv.code[c.x][c.y]); }),
                       "every cell of the chain on land");
         }},
        {"level003_help1", "colour target", true,
         [ok](const Level& lv, const ObjectCells&) {
             // A target of another kind also turns this false, so the level may hold nothing but
             // colour targets of 40. With no targets the loop leaves it true, hence the separate
             // test for an empty list.
             bool all40 = true;
             for (const RowTarget& t : lv.targets)
                 all40 = all40 && t.code >= 1 && t.code <= 9 && t.amount == 40;
             return ok(all40 && !lv.targets.empty(), "colour targets of 40 each");
         }},
        {"level004_help1", "line prop", false,
         [ok](const Level&, const ObjectCells& s) {
             // Only the length matters, since no cell code stands for a line prop. For the same
             // reason mechanicsOf never names this mechanic, and the introduction test adds it by
             // hand.
             return ok(s.cells.size() >= 7, "a chain of 7 or more");
         }},
        {"level006_help1", "area and colour props", false,
         [ok](const Level&, const ObjectCells& s) {
             return ok(s.cells.size() >= 11, "a chain of 11 or more");
         }},
        {"level008_help1", "ice", false,
         [ok](const Level& lv, const ObjectCells& s) {
             return ok(besideStep(lv, s, kIce), "ice beside the chain");
         }},
        {"level010_help1", "time", false,
         [ok](const Level& lv, const ObjectCells&) {
             // A budget of 70 already passes the limit of 60 in timed(); the first half matters
             // only if that limit moves above 70.
             return ok(lv.timed() && lv.budget == 70, "a budget of 70 seconds");
         }},
        {"level011_help1", "breakable fence", false,
         [ok](const Level& lv, const ObjectCells& s) {
             return ok(fencedStep(lv, s, {1, 2}), "a breakable fence beside the chain");
         }},
        {"level015_help1", "mud", false,
         [ok](const Level& lv, const ObjectCells& s) {
             return ok(besideStep(lv, s, kMud), "mud beside the chain");
         }},
        {"level035_help1", "mao", false,
         [ok](const Level& lv, const ObjectCells& s) {
             // Rows count upward, so y + 1 is the cell directly above. cell() rejects the row past
             // the top before the code is read.
             bool under =
                 anyCell(s, [&](Cell c) { return lv.cell(c.x, c.y + 1) && lv.code[c.x][c.y + 1] == 20; });
             return ok(under && targetAmount(lv, 21) == 4, "the chain under a cat and a target of 4 cats");
         }},
        {"level045_help1", "count-down", false,
         [ok](const Level& lv, const ObjectCells& s) {
             // The count-down piece has to be the first cell, not just somewhere in the chain.
             // Field 2 is the starting count: in 23:0:25:0 it is 25.
             return ok(lv.code[s.cells[0].x][s.cells[0].y] == 36 && targetAmount(lv, 23, 2) == 25,
                       "the chain from a count-down piece starting at 25");
         }},
        {"level050_help1", "fence 99", false,
         [ok](const Level& lv, const ObjectCells& s) {
             return ok(fencedStep(lv, s, {99}), "an unbreakable fence beside the chain");
         }},
        {"level056_help1", "portal", false,
         [ok](const Level& lv, const ObjectCells& s) {
             // A portal lists its entrance first and its exit second, so only cells[1] counts.
             // Portals without exactly two points are passed over here and reported by
             // PortalsPairTwoPlayableCells.
             bool atExit = anyCell(s, [&](Cell c) {
                 for (const ObjectCells& p : lv.portals)
                     if (p.cells.size() == 2 && p.cells[1] == c) return true;
                 return false;
             });
             return ok(atExit, "the chain on a portal's exit");
         }},
        {"level070_help1", "monster", false,
         [ok](const Level& lv, const ObjectCells& s) {
             return ok(besideStep(lv, s, {19}), "a monster beside the chain");
         }},
        {"level097_help1", "hidden picture", false, Fits(anywhere)},
        {"level140_help1", "number target", false,
         [ok](const Level& lv, const ObjectCells& s) {
             const int n = static_cast<int>(s.cells.size());
             // The upper field is exclusive: with fields 3 and 6 the chain may have 3, 4 or 5
             // cells. Without a number target both calls give -1, so the second comparison is
             // false and the step fails.
             return ok(n >= targetAmount(lv, 24, 2) && n < targetAmount(lv, 24, 3),
                       "a chain as long as a number the target can draw");
         }},
        {"level200_help1", "link ice", false, Fits(anywhere)},
        {"level215_help1", "from-mode", false,
         [ok](const Level& lv, const ObjectCells& s) {
             // Only the first cell is looked at, in line with the tutorial test, which lets a
             // from-mode piece start a chain but not continue one.
             return ok(lv.code[s.cells[0].x][s.cells[0].y] == 21, "the chain from a from-mode piece");
         }},
    };
    return pictures;
}

// The picture a step's file names: "<name>_%d_jelly.png", the game filling in the chain's fruit.
const HelpPicture* helpPicture(const std::string& file) {
    // The "%d" is matched as literal text, because the map stores the file name before a fruit is
    // filled in. So "level004_help1_%d_jelly.png" gives "level004_help1".
    const std::string suffix = "_%d_jelly.png";
    // The length test must come first: size() is unsigned, and subtracting the longer suffix from
    // a shorter name would wrap around. Using <= also turns away a name that is nothing but the
    // suffix.
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return nullptr;
    const std::string name = file.substr(0, file.size() - suffix.size());
    for (const HelpPicture& p : helpPictures())
        if (p.name == name) return &p;
    // Null means that no table entry has this name; both callers test for it before reading the
    // picture.
    return nullptr;
}

// Expands to a plain range-for, so continue and break in the body act on the loop over levels.
#define FOR_EACH_LEVEL(lv) for (const Level& lv : levels())
// The message is left open for the caller to stream into. ADD_FAILURE does not end the test, so
// one run can list faults across many levels.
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
    // Level numbers start at 1 and the vector at 0. The comparison is on the raw text, so even a
    // rewrite with the same meaning fails, and a wanted change to one of these rows has to be made
    // here as well.
    for (const auto& g : given) EXPECT_EQ(levels()[g.first - 1].row, g.second) << "level " << g.first;
    EXPECT_EQ(levels()[0].tiles,
              "2#0#2^2#1#2^2#2#2^2#3#2^2#4#2^2#5#2^3#0#2^3#1#2^3#2#2^3#3#2^3#4#2^3#5#2^4#0#2^4#1#2^4#2#2^4#3#"
              "2^4#4#2^4#5#2^5#0#2^5#1#2^5#2#2^5#3#2^5#4#2^5#5#2^6#0#2^6#1#2^6#2#2^6#3#2^6#4#2^6#5#2");
}

TEST(LevelRows, EveryRowFollowsTheFormat) {
    FOR_EACH_LEVEL(lv) {
        // The parsed numbers of a malformed row cannot be relied on, so the limits are skipped and
        // the format error is reported alone.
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
    // Colour targets stop at 6 here, matching the limit of six colours, although the other checks
    // treat codes up to 9 as colours.
    const std::set<int> supported = {0, 1, 2, 3, 4, 5, 6, 12, 14, 17, 18, 19, 21, 23, 24};
    FOR_EACH_LEVEL(lv) {
        for (const RowTarget& t : lv.targets) {
            // Skipping the rest keeps an impossible code from also being reported as one the game
            // does not count.
            if (t.code < 0 || t.code > 29) {
                LEVEL_FAIL(lv) << "target code " << t.code << " outside 0..29";
                continue;
            }
            if (t.code == 15)
                LEVEL_FAIL(lv) << "link ice is never counted, so a link-ice target can never be met";
            else if (!supported.count(t.code))
                LEVEL_FAIL(lv) << "target code " << t.code << " is not one the game counts";
            // The count includes the code itself: 17:0 has two fields, 23:0:25:0 has four.
            size_t want = (t.code == 23 || t.code == 24) ? 4 : 2;
            if (t.fields.size() != want)
                LEVEL_FAIL(lv) << "target code " << t.code << " needs " << want << " fields";
            // A colour target's code is its 1-based colour number, so with four colours only
            // targets 1 to 4 can be met.
            if (t.code >= 1 && t.code <= 9 && (t.code > lv.colors || t.amount < 1))
                LEVEL_FAIL(lv) << "colour target " << t.code << " needs colour count >= code and an amount";
            if (t.code == 24 && t.fields.size() == 4) {
                // The test for four fields makes these reads valid. The upper number is exclusive,
                // so equal numbers leave nothing to draw; the lower one may not go under 3, the
                // shortest chain.
                int lo = std::atoi(t.fields[2].c_str()), hi = std::atoi(t.fields[3].c_str());
                if (hi <= lo) LEVEL_FAIL(lv) << "number target needs MacNumberMax above MacNumberMin";
                if (lo < 3) LEVEL_FAIL(lv) << "number target asks for chains shorter than 3";
                if (t.amount < 1) LEVEL_FAIL(lv) << "number target needs at least one entry";
                if (t.amount > level_limits::kMaxNumberEntries)
                    LEVEL_FAIL(lv) << "number target has more entries than the game keeps";
            }
            // The amount is bounded from above by the code 21 pieces on the board: with three of
            // them, a target of four fails.
            if (t.code == 12 && (t.amount < 1 || t.amount > lv.count({21})))
                LEVEL_FAIL(lv) << "from-mode target exceeds the from-mode pieces on the board";
            // The target may be higher than the starting pieces but not lower. With five special
            // pieces placed, a target of 4 fails.
            if (t.code == 21 && t.amount < lv.count({20}) + lv.count({21}))
                LEVEL_FAIL(lv) << "mao target below the special pieces the board already starts with";
        }
        // Targets are only counted while there is no score target.
        if (lv.hasTarget(0) && (lv.targets.size() > 1 || !lv.hidden.empty()))
            LEVEL_FAIL(lv) << "a score target must be the level's only target";
    }
}

TEST(LevelBoards, EveryBoardFollowsTheFormat) {
    FOR_EACH_LEVEL(lv) {
        // Without a readable board the extents cannot be trusted, and the height and width tests
        // would only add misleading failures.
        if (!lv.tileError.empty()) {
            LEVEL_FAIL(lv) << lv.tileError;
            continue;
        }
        // topRow is an index, so a board reaching row 8 is nine rows high. The scrolling heights
        // 18 and 27 are two and three windows of nine rows.
        int height = lv.topRow + 1;
        if (lv.bottomRow != 0) LEVEL_FAIL(lv) << "the board must start at row 0";
        if (!(height >= 5 && height <= 9) && height != 18 && height != 27)
            LEVEL_FAIL(lv) << "height " << height << ": 5 to 9 rows, or 18 or 27 for a board that scrolls";
        // Eight cells of 60 units fill the 480-unit width of a portrait screen; a ninth is cut off.
        if (lv.maxCol - lv.minCol + 1 > 8)
            LEVEL_FAIL(lv) << "board is " << lv.maxCol - lv.minCol + 1 << " columns wide: 8 at most";
        // Code 42 + k stands for colour k + 1, so code 44 on a board with two colours is reported.
        for (int k = 0; k < 3; ++k)
            if (lv.count({42 + k}) && lv.colors < k + 1)
                LEVEL_FAIL(lv) << "code " << 42 + k << " needs more colours";
        // startingColour gives count-down pieces successive indexes from 0; a piece beyond the
        // colour count would get an index past the last colour.
        if (lv.count({36}) > lv.colors) LEVEL_FAIL(lv) << "more count-down pieces than colours";
    }
}

TEST(LevelBoards, TargetsFindWhatTheyCount) {
    FOR_EACH_LEVEL(lv) {
        // These tests run from target to board: ice without an ice target is allowed. Of the pairs
        // here, only count-down pieces and their target must come together in both directions.
        if (lv.hasTarget(14) && !lv.count(kIce)) LEVEL_FAIL(lv) << "ice target without ice";
        if (lv.hasTarget(17) && !lv.count(kLand)) LEVEL_FAIL(lv) << "land target without land";
        if (lv.hasTarget(18) && !lv.count(kMud)) LEVEL_FAIL(lv) << "mud target without mud";
        if (lv.hasTarget(19) && !lv.count({19})) LEVEL_FAIL(lv) << "monster target without monsters";
        if (lv.hasTarget(23) && !lv.count({36}))
            LEVEL_FAIL(lv) << "count-down target without count-down pieces";
        // Code 22 is the from-to piece. The code 21 pieces such a target also needs are counted
        // against its amount in TargetsAreOnesTheGameCanCount.
        if (lv.hasTarget(12) && !lv.count({22})) LEVEL_FAIL(lv) << "from-mode target without a from-to piece";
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
                // Kept per column. A column without cells leaves any false and is not reported, so
                // a board may have an empty column between its outer ones.
                bool any = false, blocked = false;
                for (int y = 0; y <= lv.topRow; ++y) {
                    if (!lv.cell(x, y)) continue;
                    any = true;
                    // A gap in the column does not block, since it was skipped above. Code 1, a
                    // from-to piece and an unbreakable fence do; fences 1 and 2 do not, because
                    // they can be broken.
                    if (lv.code[x][y] == 1 || lv.code[x][y] == 22 || lv.heng[x][y] == 99) blocked = true;
                }
                if (any && (blocked || !lv.playable(x, 0)))
                    LEVEL_FAIL(lv) << "column " << x << " cannot take a mao piece down to row 0";
            }
        }
        if (tall(lv)) {
            // The window scrolls once no block of a target kind is left in it.
            std::vector<int> kinds;
            // Only ice, land and mud targets add kinds. A tall board with none of them leaves the
            // list empty, finds nothing below and fails, so a tall board needs at least one of
            // these targets.
            if (lv.hasTarget(14)) kinds.insert(kinds.end(), kIce.begin(), kIce.end());
            if (lv.hasTarget(17)) kinds.insert(kinds.end(), kLand.begin(), kLand.end());
            if (lv.hasTarget(18)) kinds.insert(kinds.end(), kMud.begin(), kMud.end());
            bool found = false;
            // The first window is the top nine rows: with topRow 17 it is rows 9 to 17. tall()
            // guarantees topRow of at least 9, so the lower bound cannot go negative.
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
    levelgen::LevelDesign d;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            d.code[x][y] = lv.code[x][y];
            // The flag tells the edges apart: true for the top edge, false for the left one.
            // Breakable fences are left out of the view, so the refill check sees those links as
            // open.
            if (lv.heng[x][y] == 99) d.fences.push_back({{x, y}, true, 99});
            if (lv.shu[x][y] == 99) d.fences.push_back({{x, y}, false, 99});
        }
    for (const ObjectCells& p : lv.portals) {
        levelgen::MapObject o;
        for (const Cell& c : p.cells) o.cells.push_back({c.x, c.y});
        d.portals.push_back(o);
    }
    return d;
}

// Codes the game knows, and every playable cell refilled: the generator refuses given tiles for the same.
TEST(LevelBoards, EveryCellCodeIsKnownAndEveryPlayableCellIsRefilled) {
    FOR_EACH_LEVEL(lv) {
        for (const std::string& fault : levelgen::playFaults(refillView(lv))) LEVEL_FAIL(lv) << fault;
    }
}

TEST(LevelBoards, BlocksLeaveHalfTheBoardFreeAndEveryFreeCellFed) {
    FOR_EACH_LEVEL(lv) {
        // Codes 0 and 1 are left out of both counts, so only playable cells make up the board that
        // must stay half free.
        int cells = 0, blocks = 0;
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) {
                const int c = lv.code[x][y];
                if (c == 0 || c == 1) continue;
                ++cells;
                // Land alone is not a block, so code 3 adds nothing, while code 7 counts because
                // it is also ice.
                blocks += in(kIce, c) || in(kLinkIce, c) || in(kMud, c) ? 1 : 0;
            }
        // Integer division rounds the limit down: of 31 cells 15 may be under blocks, and 16 fail.
        if (blocks > cells / 2) LEVEL_FAIL(lv) << blocks << " of " << cells << " cells under blocks";
        for (const levelgen::Cell& c : levelgen::unfedCellsWhileBlocksStand(refillView(lv)))
            LEVEL_FAIL(lv) << "cell " << c.x << "," << c.y << " gets no new piece while the blocks stand";
    }
}

TEST(LevelMaps, EveryMapLoadsWithBothFenceLayers) {
    FOR_EACH_LEVEL(lv) {
        // The reads below dereference the map and both layers without a test of their own, so they
        // rely on an empty mapError meaning that these were loaded.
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
    // Apart from 0 the two sets share no id, so a fence tile painted on the wrong layer is
    // reported.
    const std::set<uint32_t> hengIds = {0, 24, 25, 28, 29, 32, 33}, shuIds = {0, 26, 27, 30, 31, 34, 35};
    FOR_EACH_LEVEL(lv) {
        // A level without a map is reported by EveryMapLoadsWithBothFenceLayers; here it is passed
        // over to avoid a null dereference.
        if (!lv.map) continue;
        // This pass reads raw tile ids from the layers, while the next one reads the fence values
        // already placed on board cells.
        for (int x = 0; x < kCols; ++x)
            for (int t = 0; t < kRows; ++t) {
                if (!hengIds.count(lv.map->layer("heng")->tileAt(x, t)))
                    LEVEL_FAIL(lv) << "heng tile " << lv.map->layer("heng")->tileAt(x, t) << " at " << x
                                   << "," << t;
                if (!shuIds.count(lv.map->layer("shu")->tileAt(x, t)))
                    LEVEL_FAIL(lv) << "shu tile " << lv.map->layer("shu")->tileAt(x, t) << " at " << x << ","
                                   << t;
            }
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) {
                // A top edge lies between y and y + 1, a left edge between x - 1 and x. playable()
                // is false outside the grid, so a fence on the outer rim is reported, as is one
                // beside a cell of code 1.
                if (lv.heng[x][y] && !(lv.playable(x, y) && lv.playable(x, y + 1)))
                    LEVEL_FAIL(lv) << "fence on the top edge of " << x << "," << y
                                   << " is not between two cells";
                if (lv.shu[x][y] && !(lv.playable(x - 1, y) && lv.playable(x, y)))
                    LEVEL_FAIL(lv) << "fence on the left edge of " << x << "," << y
                                   << " is not between two cells";
            }
    }
}

TEST(LevelMaps, ObjectPointsSitOnCellCentres) {
    FOR_EACH_LEVEL(lv) {
        for (const auto* g : {&lv.paths, &lv.portals, &lv.hidden, &lv.help})
            for (const ObjectCells& o : *g) {
                // The flag covers the whole object, so an off-centre object fails once, while
                // points outside the grid are reported one by one.
                if (!o.centred) LEVEL_FAIL(lv) << "an object point is not on a cell centre";
                for (const Cell& c : o.cells)
                    if (c.x < 0 || c.x >= kCols || c.y < 0 || c.y >= kRows)
                        LEVEL_FAIL(lv) << "object point outside the grid at " << c.x << "," << c.y;
            }
    }
}

TEST(LevelMaps, PathsRunOverPlainCells) {
    FOR_EACH_LEVEL(lv) {
        // With four colours, paths take indexes 1 to 3, so a fourth path would have no colour. The
        // cast keeps the comparison signed, since colors - 1 can be negative in a faulty row.
        if (static_cast<int>(lv.paths.size()) > lv.colors - 1)
            LEVEL_FAIL(lv) << lv.paths.size() << " paths need more than " << lv.colors << " colours";
        // Shared by the level's paths, so it catches two paths that cross as well as one that
        // returns to its own cell.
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
                // Belts run only sideways or up and down; a diagonal step fails here although a
                // chain may take one.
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
            // The comparison of cells[0] and cells[1] below needs both points to exist.
            if (p.cells.size() != 2) {
                LEVEL_FAIL(lv) << "a portal has " << p.cells.size() << " points instead of 2";
                continue;
            }
            // playable() rejects missing cells and code 1 but accepts code 22, so the from-to
            // piece is ruled out separately.
            for (const Cell& c : p.cells)
                if (!lv.playable(c.x, c.y) || lv.code[c.x][c.y] == 22)
                    LEVEL_FAIL(lv) << "portal cell " << c.x << "," << c.y << " is not playable";
            if (p.cells[0] == p.cells[1]) LEVEL_FAIL(lv) << "portal leads to its own cell";
        }
    }
}

TEST(LevelMaps, HiddenPicturesCoverTheirRectangles) {
    // Sizes are width, then height: hidepic3 is three cells wide and two high, hidepic4 the
    // reverse.
    const std::map<std::string, std::pair<int, int>> sizes = {{"hidepic1", {2, 2}}, {"hidepic2", {2, 2}},
                                                              {"hidepic3", {3, 2}}, {"hidepic4", {2, 3}},
                                                              {"hidepic5", {3, 3}}, {"hidepic6", {3, 3}}};
    FOR_EACH_LEVEL(lv) {
        std::set<Cell> used;
        for (const ObjectCells& h : lv.hidden) {
            auto it = sizes.find(h.name);
            if (it == sizes.end()) {
                LEVEL_FAIL(lv) << "unknown hidden picture '" << h.name << "'";
                continue;
            }
            int w = it->second.first, ht = it->second.second;
            // As sets, the cells after the first may come in any order. A set also hides repeats,
            // which the size comparison below catches. For hidepic1 starting at (2,3) the wanted
            // cells are (2,3), (2,4), (3,3) and (3,4).
            std::set<Cell> want, got(h.cells.begin(), h.cells.end());
            const Cell& o = h.cells.front();
            for (int i = 0; i < w; ++i)
                for (int j = 0; j < ht; ++j) want.insert({o.x + i, o.y + j});
            // The picture is anchored at the bottom-left corner of its first cell.
            if (got != want || h.cells.size() != want.size())
                LEVEL_FAIL(lv) << h.name << " must list its " << w << " x " << ht
                               << " cells, bottom-left first";
            for (const Cell& c : h.cells) {
                if (!lv.cell(c.x, c.y) || !getsCover(lv.code[c.x][c.y]))
                    LEVEL_FAIL(lv) << h.name << " cell " << c.x << "," << c.y << " gets no cover";
                // The set spans the level's pictures, so a cell claimed by two of them fails on
                // the second.
                if (!used.insert(c).second)
                    LEVEL_FAIL(lv) << "hidden pictures overlap at " << c.x << "," << c.y;
            }
        }
    }
}

TEST(LevelMaps, TutorialStepsAreLegalChainsOnTheStartingBoard) {
    FOR_EACH_LEVEL(lv) {
        for (const ObjectCells& s : lv.help) {
            // The step counts only a chain of exactly its cells, and a chain needs three.
            if (s.cells.size() < 3) LEVEL_FAIL(lv) << "tutorial step with fewer than 3 cells";
            // The picture shows the step's own fruit, and only the links and board the step has.
            const HelpPicture* picture = helpPicture(s.helpFile);
            if (!picture) {
                LEVEL_FAIL(lv) << s.helpFile << " is no help picture of a tutorial step";
            } else {
                // The mismatch is reported in both directions: a picture with a diagonal on a
                // straight step, and a straight picture on a step that turns diagonally.
                if (picture->diagonal != hasDiagonalLink(s))
                    LEVEL_FAIL(lv) << s.helpFile << (picture->diagonal ? " shows" : " does not show")
                                   << " diagonal links, unlike its step";
                const std::string misfit = picture->fits(lv, s);
                if (!misfit.empty()) LEVEL_FAIL(lv) << s.helpFile << " needs " << misfit;
            }
            std::set<Cell> seen;
            const Cell& c0 = s.cells[0];
            // The lead is the cell whose colour the chain must keep. A from-mode piece has no
            // fixed colour, so behind one the second cell takes that part.
            const Cell lead =
                lv.cell(c0.x, c0.y) && lv.code[c0.x][c0.y] == 21 && s.cells.size() > 1 ? s.cells[1] : c0;
            for (size_t i = 0; i < s.cells.size(); ++i) {
                const Cell& c = s.cells[i];
                if (!seen.insert(c).second)
                    LEVEL_FAIL(lv) << "tutorial cell " << c.x << "," << c.y << " twice";
                // A chain may start on a from-mode piece, which any fruit may follow.
                const bool fromMode = i == 0 && lv.cell(c.x, c.y) && lv.code[c.x][c.y] == 21;
                // Skips the tests for a free piece, window, link and colour. The colour test in
                // particular would fail, because startingColour gives -1 for code 21 off a path.
                if (fromMode) continue;
                // The list contains no ice, link-ice or mud code, so a cell under a block cannot
                // be part of a chain.
                if (!lv.cell(c.x, c.y) || !in({2, 3, 4, 36, 42, 43, 44, 49}, lv.code[c.x][c.y]))
                    LEVEL_FAIL(lv) << "tutorial cell " << c.x << "," << c.y << " holds no free piece";
                // On an 18-row board the window starts at row 9. On a board of nine rows or fewer
                // the bound is 0 or below, so no row of the board fails.
                if (c.y < lv.topRow - 8)
                    LEVEL_FAIL(lv) << "tutorial cell " << c.x << "," << c.y << " below the window";
                // Links may be diagonal, but a fence can still close one between neighbouring
                // cells. The first cell has no link to test.
                if (i > 0 && !(adjacent8(s.cells[i - 1], c) && lv.linkOpen(s.cells[i - 1], c)))
                    LEVEL_FAIL(lv) << "tutorial chain cannot step to " << c.x << "," << c.y;
                // A plain fruit cell, code 2, has a known colour only on a path; elsewhere it is
                // drawn at random and the step could not be promised to work. Comparing with the
                // lead rather than the previous cell names each cell that breaks the colour.
                int colour = startingColour(lv, c);
                if (colour < 0)
                    LEVEL_FAIL(lv) << "tutorial cell " << c.x << "," << c.y << " starts with a random colour";
                else if (colour != startingColour(lv, lead))
                    LEVEL_FAIL(lv) << "tutorial chain mixes colours at " << c.x << "," << c.y;
            }
        }
    }
}

TEST(LevelAssets, NamedPicturesExistInTheBuiltAssets) {
    namespace fs = std::filesystem;
    fs::path root = VELMORA_ASSET_ROOT;
    // The fatal form is needed here: without the folder the directory iterator below would throw.
    ASSERT_TRUE(fs::is_directory(root)) << "no built asset tree at " << root;
    // Only bare file names are kept, so a picture is found in whichever subfolder it lies.
    std::set<std::string> present;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) present.insert(e.path().filename().string());
    FOR_EACH_LEVEL(lv) {
        for (const ObjectCells& h : lv.hidden)
            if (!present.count(h.name + "_jelly.png"))
                LEVEL_FAIL(lv) << h.name << "_jelly.png is not in " << root;
        for (const ObjectCells& s : lv.help)
            for (int kind = 1; kind <= 6; ++kind) {
                // Files for fruit kinds 1 to 6 must exist even when the level uses fewer colours:
                // "level004_help1_%d_jelly.png" is looked up as "level004_help1_1_jelly.png" and
                // on to 6.
                std::string file = s.helpFile;
                const size_t at = file.find("%d");
                // A name without "%d" is looked up unchanged; replace() at npos would throw.
                if (at != std::string::npos) file.replace(at, 2, std::to_string(kind));
                if (!present.count(file)) LEVEL_FAIL(lv) << file << " is not in " << root;
            }
    }
}

TEST(LevelContent, EveryLevelHasATargetAndEveryMechanicThreeLevels) {
    // Counts levels, not cells or targets, because mechanicsOf names each mechanic once per level.
    std::map<std::string, int> seen;
    FOR_EACH_LEVEL(lv) {
        // Leaving the loop relies on levels being in ascending order. The rows after level 350 do
        // not count toward the three.
        if (lv.number > kPlayed) break;
        if (lv.targets.empty() && lv.hidden.empty()) LEVEL_FAIL(lv) << "no target";
        for (const std::string& s : mechanicsOf(lv)) ++seen[s];
    }
    // Indexing the map with a name no level brought creates a 0, so a missing or misspelled
    // mechanic fails instead of being passed over.
    for (const char* name :
         {"score",      "colour target",     "land",      "ice",           "mud",
          "monster",    "fence 1",           "fence 2",   "fence 99",      "mao",
          "count-down", "moving count-down", "path",      "portal",        "hidden picture",
          "time",       "link ice",          "from-mode", "number target", "tall board"})
        EXPECT_GE(seen[name], 3) << name;
}

TEST(LevelContent, TheFirstLevelOfEachMechanicIntroducesIt) {
    std::map<std::string, int> first;
    FOR_EACH_LEVEL(lv) {
        if (lv.number > kPlayed) break;
        // Taken by copy because the name may be rewritten below.
        for (std::string m : mechanicsOf(lv)) {
            // Both breakable fences are taught by one picture, whose mechanic is "breakable
            // fence"; fence 99 keeps its own name and picture.
            if (m == "fence 1" || m == "fence 2") m = "breakable fence";
            // emplace leaves an existing entry alone, so with levels in ascending order the
            // earliest number stays. Plain assignment would keep the latest.
            first.emplace(m, lv.number);
        }
    }
    // Props are earned on any board: each kind is taught once, early.
    first["line prop"] = 4;
    first["area and colour props"] = 6;
    // No entry in helpPictures has these mechanics, so without the exemption their first levels
    // would always fail.
    std::set<std::string> untaught = {"moving count-down", "tall board"};
    for (const auto& [mechanic, number] : first) {
        if (untaught.count(mechanic)) continue;
        const Level& lv = levels()[number - 1];
        bool introduced = false;
        // One matching step in the level is enough. When two mechanics first come in the same
        // level, each needs a step with its own picture.
        for (const ObjectCells& s : lv.help) {
            const HelpPicture* p = helpPicture(s.helpFile);
            introduced = introduced || (p && p->mechanic == mechanic);
        }
        EXPECT_TRUE(introduced) << mechanic << " first comes in level " << number
                                << ", which has no tutorial step of it";
    }
}

}  // namespace
}  // namespace levelcheck

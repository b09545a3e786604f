// The level generator: reproduction of the committed files, plan parsing, difficulty, refill and map
// arithmetic.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Board.h"
#include "Designer.h"
#include "Difficulty.h"
#include "Output.h"
#include "Plan.h"
#include "engine/io/TmxMap.h"

namespace levelgen {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LevelGenerator, ReproducesTheCommittedFiles) {
    fs::path out = fs::temp_directory_path() / ("velmora-levelgen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    std::string cmd = std::string("\"") + VELMORA_LEVELGEN_EXE + "\" \"" + VELMORA_SOURCE_ROOT + "\" \"" +
                      out.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::string> files = {"src/level/LevelTables.h", "src/level/LevelTables.cpp",
                                      "docs/levels.md"};
    for (int i = 1; i <= 352; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "assets/tmx_level/Lev%03d.tmx", i);
        files.push_back(name);
    }
    for (const std::string& f : files) {
        fs::path committed = fs::path(VELMORA_SOURCE_ROOT) / f;
        ASSERT_TRUE(fs::exists(committed)) << f;
        EXPECT_TRUE(readAll(out / f) == readAll(committed))
            << f << " differs from a fresh run of the generator";
    }
    fs::remove_all(out);
}

// The generator refuses a given board it cannot play, in the validator's words, and writes nothing.
TEST(LevelGenerator, RefusesGivenTilesThatCannotBePlayed) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"^6#5#2 ", "^6#5#99 ", "cell 6,5 has unsupported code 99"},
        // A cell under a wall with no neighbour to slide in from.
        {"tiles=2#0#2^", "tiles=0#0#2^0#1#1^2#0#2^", "cell 0,0 is never refilled once emptied"},
    };
    const fs::path root = fs::temp_directory_path() / ("velmora-levelgen-tiles-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root / "assets");
        fs::copy(fs::path(VELMORA_SOURCE_ROOT) / "assets/levels", root / "assets/levels");
        const fs::path plan = root / "assets/levels/chapter1.txt";
        std::string text = readAll(plan);
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << "level 1 no longer gives its tiles";
        text.replace(at, std::strlen(c.from), c.to);
        std::ofstream(plan, std::ios::binary | std::ios::trunc) << text;

        const std::string cmd = std::string("\"") + VELMORA_LEVELGEN_EXE + "\" \"" + root.string() + "\" 2>&1";
        FILE* pipe = ::popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buf[512];
        while (std::fgets(buf, sizeof buf, pipe)) out += buf;
        const int status = ::pclose(pipe);
        EXPECT_NE(status, 0) << c.to;
        EXPECT_NE(out.find(std::string("level 1: the given tiles cannot be played: ") + c.message),
                  std::string::npos)
            << out;
        EXPECT_FALSE(fs::exists(root / "src/level/LevelTables.cpp")) << "wrote tables for a refused plan";
    }
    fs::remove_all(root);
}

TEST(LevelPlan, RejectsMalformedLinesWithTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1 score d=0.1\n", "a 'chapter' line must come first"},
        {"chapter 1 1 10\n1 score\n", "needs d="},
        {"chapter 1 1 10\n1 score d=1.5\n", "d must be a number from 0 to 1"},
        {"chapter 1 1 10\n1 lava d=0.1\n", "unknown mechanic 'lava'"},
        {"chapter 1 1 10\n11 score d=0.1\n", "outside its chapter"},
        {"chapter 1 1 10\n1 score d=0.1\n1 color d=0.2\n", "planned twice"},
        {"chapter 1 1 10\n1 score d=0.1 help=pic.png@9,0\n", "help must be"},
        {"chapter 1 1 10\n1 score d=0.1 speed=2\n", "unknown option 'speed'"},
    };
    for (const Case& c : cases) {
        Plan plan;
        std::string error;
        EXPECT_FALSE(parseChapter(c.text, "ch.txt", &plan, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.rfind("ch.txt:", 0), 0u) << error;
    }
    Plan plan;
    std::string error;
    ASSERT_TRUE(parseChapter("chapter 1 1 2\n# note\n1 land+ice d=0.3 shape=r7x7\n2 score d=0\n", "ch.txt",
                             &plan, &error))
        << error;
    EXPECT_TRUE(parseTuning("2 d=0.75\n", "tuning.txt", &plan, &error)) << error;
    EXPECT_DOUBLE_EQ(plan.levels[1].difficulty, 0.75);
    EXPECT_FALSE(parseTuning("9 d=0.5\n", "tuning.txt", &plan, &error));
    EXPECT_EQ(plan.levels[0].mechanics, (std::vector<std::string>{"land", "ice"}));
}

TEST(LevelPlan, ShapesNeedNineColumnsAndAnEnd) {
    std::vector<Shape> shapes;
    std::string error;
    EXPECT_FALSE(parseShapes("shape a\nooo\nend\n", "s.txt", &shapes, &error));
    EXPECT_FALSE(parseShapes("shape a\nooooooooo\n", "s.txt", &shapes, &error));
    ASSERT_TRUE(parseShapes("shape a open\n#........\nooooooooo\nend\n", "s.txt", &shapes, &error)) << error;
    EXPECT_EQ(shapes[0].rows, 2);
    EXPECT_EQ(shapes[0].glyph[0][1], '#');  // first line is the top row
    EXPECT_EQ(shapes[0].glyph[8][0], 'o');
}

// Designs one level of the real shape book with the given difficulty.
LevelDesign design(const std::string& mechanics, double d, const std::string& shape) {
    static Plan plan = [] {
        Plan p;
        std::string error;
        EXPECT_TRUE(loadPlan(std::string(VELMORA_SOURCE_ROOT) + "/assets/levels", &p, &error)) << error;
        return p;
    }();
    std::string error;
    EXPECT_TRUE(parseChapter("chapter 9 900 999\n", "t", &plan, &error));
    PlanEntry e;
    e.level = 900;
    e.chapter = 9;
    e.difficulty = d;
    e.shape = shape;
    std::stringstream ss(mechanics);
    for (std::string m; std::getline(ss, m, '+');) e.mechanics.push_back(m);
    LevelDesign out;
    EXPECT_TRUE(designLevel(plan, e, &out, &error)) << error;
    return out;
}

int countCodes(const LevelDesign& l, std::initializer_list<int> codes) {
    int n = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            for (int c : codes) n += l.code[x][y] == c;
    return n;
}

TEST(LevelDifficulty, RaisesDensityAndTightensTheBudget) {
    struct Case {
        const char* mechanics;
        std::initializer_list<int> codes;  // the obstacle the knob scales
    };
    const Case cases[] = {{"ice", {5, 6}}, {"land", {3, 4}}, {"mud", {17, 18}}, {"monster", {19}}};
    for (const Case& c : cases) {
        // The ends of the curve: in between, each new colour buys back some budget.
        LevelDesign easy = design(c.mechanics, 0.1, "r9x8"), hard = design(c.mechanics, 1.0, "r9x8");
        int easyCount = countCodes(easy, c.codes), hardCount = countCodes(hard, c.codes);
        EXPECT_GT(hardCount, easyCount) << c.mechanics;
        // Moves per obstacle shrink as the level gets harder.
        EXPECT_LT(double(hard.budget) / hardCount, double(easy.budget) / easyCount) << c.mechanics;
    }
    LevelDesign easy = design("color", 0.1, "r9x8"), hard = design("color", 0.9, "r9x8");
    EXPECT_LT(easy.colors, hard.colors);
    EXPECT_NE(easy.dataRow, hard.dataRow);
    // Same inputs, same level.
    EXPECT_EQ(design("ice+fence2", 0.5, "").tileRow, design("ice+fence2", 0.5, "").tileRow);
}

// The score a score-only row asks for ("N[B#C|0:score]S").
int scoreTarget(const LevelDesign& l) {
    return std::atoi(l.dataRow.c_str() + l.dataRow.find("|0:") + 3);
}

TEST(LevelDifficulty, BudgetFallsWithinAColourStepAndPaysBackEachNewColour) {
    const std::pair<double, int> colors[] = {{0, 3},    {0.19, 3}, {0.2, 4},  {0.54, 4},
                                             {0.55, 5}, {0.84, 5}, {0.85, 6}, {1, 6}};
    for (const auto& c : colors) EXPECT_EQ(colorsForDifficulty(c.first), c.second) << c.first;
    for (int i = 1; i <= 1000; ++i) {
        const double d = i / 1000.0, prev = (i - 1) / 1000.0;
        EXPECT_LT(budgetFactor(d, false), budgetFactor(prev, false)) << d;
        if (colorsForDifficulty(d) == colorsForDifficulty(prev))
            EXPECT_LT(budgetFactor(d, true), budgetFactor(prev, true)) << d;
        else  // the colour just added is paid back with a larger budget
            EXPECT_GT(budgetFactor(d, true), 1.5 * budgetFactor(prev, true)) << d;
    }
    // No bonus below the first step, at the very top, nor where the plan fixes the colours.
    EXPECT_DOUBLE_EQ(budgetFactor(0.1, true), budgetFactor(0.1, false));
    EXPECT_NEAR(budgetFactor(1, true), budgetFactor(1, false), 1e-9);

    // Designed levels follow: more moves just past a step, fewer again towards the next one; a
    // score level asks less score per move instead, its moves staying as they are.
    for (double step : {0.2, 0.55, 0.85}) {
        LevelDesign before = design("ice", step - 0.01, "r9x8"), after = design("ice", step + 0.01, "r9x8");
        EXPECT_EQ(after.colors, before.colors + 1) << step;
        EXPECT_GT(after.budget, before.budget) << step;
        LevelDesign late = design("ice", std::min(1.0, step + 0.29), "r9x8");
        EXPECT_EQ(late.colors, after.colors) << step;
        EXPECT_LT(late.budget, after.budget) << step;
        LevelDesign scoreBefore = design("score", step - 0.01, "r9x8"),
                    scoreAfter = design("score", step + 0.01, "r9x8");
        EXPECT_LE(scoreAfter.budget, scoreBefore.budget) << step;
        EXPECT_LT(double(scoreTarget(scoreAfter)) / scoreAfter.budget,
                  double(scoreTarget(scoreBefore)) / scoreBefore.budget)
            << scoreAfter.dataRow << " vs " << scoreBefore.dataRow;
    }
}

// Board from rows drawn top first: '.' none, 'o' cell, '#' wall.
LevelDesign board(std::initializer_list<const char*> rows) {
    LevelDesign l;
    int y = static_cast<int>(rows.size()) - 1;
    for (const char* r : rows) {
        for (int x = 0; r[x]; ++x) l.code[x][y] = r[x] == 'o' ? 2 : r[x] == '#' ? 1 : 0;
        --y;
    }
    return l;
}

TEST(LevelRefill, FindsCellsNoPieceCanReach) {
    // A hole in the top row with a cell beside it: the cell under the hole is never fed.
    EXPECT_EQ(unfedCells(board({"oo.oo", "ooooo"})), (std::vector<Cell>{{2, 0}}));
    // Holes three wide feed the second row from the top; walls beside let the sides slide in.
    EXPECT_TRUE(unfedCells(board({"o...o", "o#o#o", "ooooo"})).empty());
    // A wall caps its column; a neighbour slides in diagonally, but not under three walls.
    EXPECT_TRUE(unfedCells(board({"ooo", "o#o", "ooo"})).empty());
    EXPECT_EQ(unfedCells(board({"ooooo", "o###o", "ooooo"})), (std::vector<Cell>{{2, 0}}));
    // Falls cross missing cells.
    EXPECT_TRUE(unfedCells(board({"ooo", "o.o", "o.o", "ooo"})).empty());

    // A region below nothing is fed through a portal, and only through it.
    LevelDesign p = board({"oo...", "oo...", "...oo", "...oo"});
    EXPECT_EQ(unfedCells(p).size(), 4u);
    MapObject a, b;
    a.cells = {{0, 2}, {3, 1}};
    b.cells = {{1, 2}, {4, 1}};
    p.portals = {a, b};
    EXPECT_TRUE(unfedCells(p).empty());

    // An unbreakable fence over three cells leaves the middle one unreachable.
    LevelDesign f = board({"ooooo", "ooooo"});
    for (int x = 1; x <= 3; ++x) f.fences.push_back({{x, 0}, true, 99});
    EXPECT_EQ(unfedCells(f), (std::vector<Cell>{{2, 0}}));
    f.fences.pop_back();
    EXPECT_TRUE(unfedCells(f).empty());
    // Breakable fences do not count.
    f.fences.push_back({{3, 0}, true, 2});
    EXPECT_TRUE(unfedCells(f).empty());
}

TEST(LevelRefill, BlocksCapTheirColumnsWhileTheyStand) {
    // A row of ice under the top row: fed once it breaks, dry while it stands.
    LevelDesign row = board({"ooo", "ooo", "ooo"});
    for (int x = 0; x < 3; ++x) row.code[x][1] = 5;
    EXPECT_TRUE(unfedCells(row).empty());
    EXPECT_EQ(unfedCellsWhileBlocksStand(row), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}}));
    // One block: the cell under it is fed diagonally. Mud and link ice cap as ice does.
    for (int code : {5, 11, 17}) {
        LevelDesign one = board({"ooo", "ooo", "ooo"});
        one.code[1][1] = code;
        EXPECT_TRUE(unfedCellsWhileBlocksStand(one).empty());
        one.code[0][1] = one.code[2][1] = code;
        EXPECT_EQ(unfedCellsWhileBlocksStand(one).size(), 3u);
    }
}

TEST(LevelDifficulty, BlocksNeverStarveTheBoardNorCoverMoreThanHalfOfIt) {
    for (const char* mechanics : {"ice", "mud", "ice+linkice", "land+mud+ice"})
        for (double d : {0.3, 1.0}) {
            SCOPED_TRACE(std::string(mechanics) + " d=" + std::to_string(d));
            LevelDesign l = design(mechanics, d, "");
            EXPECT_TRUE(unfedCellsWhileBlocksStand(l).empty());
            int cells = 0, blocks = 0;
            for (int x = 0; x < kCols; ++x)
                for (int y = 0; y < kRows; ++y) {
                    const int c = l.code[x][y];
                    if (c == 0 || c == 1) continue;
                    ++cells;
                    blocks += (c >= 5 && c <= 18) || (c >= 45 && c <= 48) ? 1 : 0;
                }
            EXPECT_GT(blocks, 0);
            EXPECT_LE(blocks, cells / 2);
        }
}

TEST(LevelMapFile, ObjectsLandOnTheirCellsThroughTheLoader) {
    LevelDesign l;
    MapObject path, help, hide;
    path.cells = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    help.cells = {{8, 26}, {7, 25}, {6, 26}};
    help.properties["HelpFileName"] = "level003_help1_jelly.png";
    hide.name = "hidepic3";
    hide.cells = {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}};
    l.paths = {path};
    l.help = {help};
    l.hidden = {hide};
    l.fences = {{{4, 3}, true, 2}, {{5, 0}, false, 99}};
    std::string error;
    std::unique_ptr<engine::TmxMap> map = engine::TmxMap::parse(tmxText(l), &error);
    ASSERT_TRUE(map) << error;
    auto cells = [](const engine::TmxObject& o) {
        std::vector<Cell> out;
        for (const engine::Vec2& p : o.polyline) {
            float fx = o.x + p.x, fy = o.y - p.y;  // the game's reading
            out.push_back({int(fx) / 32, int(fy) / 32});
        }
        return out;
    };
    ASSERT_EQ(map->objectGroup("obj")->objects.size(), 1u);
    EXPECT_EQ(cells(map->objectGroup("obj")->objects[0]), path.cells);
    const engine::TmxObject& h = map->objectGroup("objhelp")->objects.at(0);
    EXPECT_EQ(cells(h), help.cells);
    EXPECT_EQ(h.properties.at("HelpFileName"), "level003_help1_jelly.png");
    const engine::TmxObject& pic = map->objectGroup("objhide")->objects.at(0);
    EXPECT_EQ(pic.name, "hidepic3");
    EXPECT_EQ(cells(pic), hide.cells);
    ASSERT_NE(map->objectGroup("objdown"), nullptr);
    EXPECT_TRUE(map->objectGroup("objdown")->objects.empty());
    // Tile row t is board row 26 - t.
    EXPECT_EQ(map->layer("heng")->tileAt(4, 26 - 3), 28u);
    EXPECT_EQ(map->layer("shu")->tileAt(5, 26), 34u);
    EXPECT_EQ(map->layer("heng")->tileAt(5, 26), 0u);
}

}  // namespace
}  // namespace levelgen

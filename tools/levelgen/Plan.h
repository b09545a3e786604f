// Readable design inputs of the level generator: board shapes, chapter plans, difficulty overrides.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace levelgen {

constexpr int kCols = 9;
constexpr int kRows = 27;

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
    bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// A board outline: glyph per cell, row 0 at the bottom ('.', 'o', '#', 'a'-'d', 'A'-'D').
struct Shape {
    std::string name;
    std::set<std::string> tags;
    int rows = 0;
    char glyph[kCols][kRows];
};

struct HelpStep {
    std::string file;
    std::vector<Cell> cells;
};

// What a tutorial step shows in or beside its chain: "land" under the step's cells given,
// "countdown" or "frommode" pieces on them; "ice", "mud" or "monster" on the other cells given,
// "fence1" or "fence99" on their top edges.
struct ShowFeature {
    std::string what;
    std::vector<Cell> cells;
};

// One line of a chapter plan.
struct PlanEntry {
    int level = 0;
    int chapter = 0;
    std::vector<std::string> mechanics;
    double difficulty = 0;
    int colors = 0;     // 0: chosen from the difficulty
    std::string shape;  // empty: chosen automatically
    std::vector<HelpStep> help;
    std::vector<ShowFeature> show;
    std::string row;    // given LevelData row, used verbatim
    std::string tiles;  // given LevelTileData row, used verbatim
    bool has(const std::string& m) const;
};

struct Plan {
    std::vector<Shape> shapes;
    std::vector<PlanEntry> levels;                // ordered by level number, 1..352
    std::map<int, std::pair<int, int>> chapters;  // chapter -> first, last level
    const Shape* findShape(const std::string& name) const;
};

// Every mechanic a plan line may name.
const std::vector<std::string>& knownMechanics();

// Reads shapes.txt, chapter*.txt and the optional tuning.txt from the folder.
// Returns false with a message naming file and line on any error.
bool loadPlan(const std::string& folder, Plan* plan, std::string* error);

// Parsers for single files, exposed for tests and tools.
bool parseShapes(const std::string& text, const std::string& fileName, std::vector<Shape>* out,
                 std::string* error);
bool parseChapter(const std::string& text, const std::string& fileName, Plan* plan, std::string* error);
bool parseTuning(const std::string& text, const std::string& fileName, Plan* plan, std::string* error);

// Splits s at every sep; empty fields are kept ("a,,b" gives three).
std::vector<std::string> splitFields(const std::string& s, char sep);

}  // namespace levelgen

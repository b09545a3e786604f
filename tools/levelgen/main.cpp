// velmora-levelgen: writes the level tables, the TMX maps and docs/levels.md from assets/levels.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Designer.h"
#include "Output.h"
#include "Plan.h"

namespace {

// Must equal the array sizes written by tablesHeader and tablesSource, which spell out 352
// themselves.
constexpr int kTableRows = 352;
// Levels above this still get maps and table rows, but levelsDoc stops its table here.
constexpr int kPlayedLevels = 350;

bool makeDirs(const std::string& path) {
    std::string cur;
    for (size_t i = 0; i < path.size(); ++i) {
        cur += path[i];
        // Creates each prefix in turn: "out/docs" makes "out/", then "out/docs". A leading '/'
        // alone is skipped, and a folder that already exists is no error.
        if ((path[i] == '/' && i > 0) || i + 1 == path.size()) {
            if (mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// Writes only when the content differs, so an unchanged tree keeps its timestamps.
bool writeFile(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream ss;
        ss << in.rdbuf();
        if (ss.str() == text) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(
        stderr,
        "usage: velmora-levelgen <source root> [<output root>]\n"
        "  reads <source root>/assets/levels and writes, under the output root (default: the source\n"
        "  root), assets/tmx_level/Lev001.tmx..Lev352.tmx, src/level/LevelTables.h/.cpp, docs/levels.md\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return usage();
    std::string src = argv[1], dst = argc == 3 ? argv[2] : argv[1];

    levelgen::Plan plan;
    std::string error;
    if (!levelgen::loadPlan(src + "/assets/levels", &plan, &error)) {
        std::fprintf(stderr, "velmora-levelgen: %s\n", error.c_str());
        return 1;
    }
    // Row i of the tables belongs to level i + 1. loadPlan ensures the numbering has no gaps but
    // not how far it runs, so the count is checked here.
    if (plan.levels.size() != kTableRows) {
        std::fprintf(stderr, "velmora-levelgen: the plans cover %zu levels, the tables need %d\n",
                     plan.levels.size(), kTableRows);
        return 1;
    }
    // All levels are designed before anything is written, so a plan that can't be met leaves the
    // existing output as it was.
    std::vector<levelgen::LevelDesign> levels(plan.levels.size());
    for (size_t i = 0; i < plan.levels.size(); ++i) {
        if (!levelgen::designLevel(plan, plan.levels[i], &levels[i], &error)) {
            std::fprintf(stderr, "velmora-levelgen: %s\n", error.c_str());
            return 1;
        }
    }

    std::string intro;
    {
        // The introduction is optional: if the file can't be opened, intro stays empty and the
        // document starts with the level table.
        std::ifstream in(src + "/assets/levels/levels-intro.md", std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        intro = ss.str();
    }
    if (!makeDirs(dst + "/assets/tmx_level") || !makeDirs(dst + "/src/level") || !makeDirs(dst + "/docs")) {
        std::fprintf(stderr, "velmora-levelgen: cannot create the output folders under %s\n", dst.c_str());
        return 1;
    }
    bool ok = true;
    for (const levelgen::LevelDesign& l : levels) {
        // The longest name, such as "/assets/tmx_level/Lev352.tmx", takes 28 characters plus the
        // terminator.
        char name[32];
        std::snprintf(name, sizeof name, "/assets/tmx_level/Lev%03d.tmx", l.level);
        // The call stands left of && so that it still runs after an earlier failure: the remaining
        // files are attempted, and ok remembers that one failed.
        ok = writeFile(dst + name, levelgen::tmxText(l)) && ok;
    }
    ok = writeFile(dst + "/src/level/LevelTables.h", levelgen::tablesHeader()) && ok;
    ok = writeFile(dst + "/src/level/LevelTables.cpp", levelgen::tablesSource(levels)) && ok;
    ok = writeFile(dst + "/docs/levels.md", levelgen::levelsDoc(intro, levels, kPlayedLevels)) && ok;
    if (!ok) {
        std::fprintf(stderr, "velmora-levelgen: writing under %s failed\n", dst.c_str());
        return 1;
    }
    return 0;
}

// Parsing of the level generator's inputs (formats documented in docs/levels.md).
#include "Plan.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace levelgen {

namespace {

// Gives every parse error one form, such as "shapes.txt:12: ...", so the message leads straight to
// the line in the input.
std::string fail(const std::string& file, int line, const std::string& what) {
    return file + ":" + std::to_string(line) + ": " + what;
}

// Splits at runs of blanks and tabs, so no value in a plan line can contain a space. A blank line
// gives an empty list, which the parsers take as "skip this line".
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Accepts a number only when the whole string is used up: "12x" fails because end stops at the x.
// A value too large for long comes back from strtol as the largest or smallest long and then fails
// the range test, so the cast to int cannot overflow. On failure *out keeps its old value.
bool readInt(const std::string& s, int* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < -100000 || v > 100000) return false;
    *out = static_cast<int>(v);
    return true;
}

// Returns false only when the file cannot be opened, leaving *out as it was; an empty file is a
// success with empty text. Binary mode keeps any '\r', which the parsers strip themselves.
bool readFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

// Comments are whole lines starting with '#'; '#' inside a line belongs to the given rows.
std::string stripComment(const std::string& line) {
    size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line[p] == '#') return "";
    std::string s = line;
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// "name@x,y;x,y;..." -> name and cells
bool parseNamedCells(const std::string& value, std::string* name, std::vector<Cell>* cells) {
    size_t at = value.find('@');
    if (at == std::string::npos || at == 0) return false;
    *name = value.substr(0, at);
    for (const std::string& c : splitFields(value.substr(at + 1), ';')) {
        std::vector<std::string> xy = splitFields(c, ',');
        Cell cell;
        if (xy.size() != 2 || !readInt(xy[0], &cell.x) || !readInt(xy[1], &cell.y)) return false;
        if (cell.x < 0 || cell.x >= kCols || cell.y < 0 || cell.y >= kRows) return false;
        cells->push_back(cell);
    }
    return !cells->empty();
}

// A smaller set than knownMechanics: "fence2", for instance, can be a mechanic of a level but
// cannot be shown with show=.
bool knownShowFeature(const std::string& what) {
    for (const char* k : {"land", "countdown", "frommode", "ice", "mud", "monster", "fence1", "fence99"})
        if (what == k) return true;
    return false;
}

}  // namespace

// Compares whole names, so "countdown" does not match a level that only lists "countdown-auto".
bool PlanEntry::has(const std::string& m) const {
    return std::find(mechanics.begin(), mechanics.end(), m) != mechanics.end();
}

// The pointer goes into the shapes vector and is valid only while no shape is added or removed. An
// unknown name gives nullptr.
const Shape* Plan::findShape(const std::string& name) const {
    for (const Shape& s : shapes)
        if (s.name == name) return &s;
    return nullptr;
}

// The full vocabulary for the mechanics field; parseChapter rejects a name not in this list, so a
// new mechanic must be added here before a plan can use it. The list is built once, on the first
// call, and shared by reference.
const std::vector<std::string>& knownMechanics() {
    static const std::vector<std::string> all = {
        "score",  "color",     "land",           "ice",  "mud",    "monster", "fence1", "fence2",  "fence99",
        "mao",    "countdown", "countdown-auto", "path", "portal", "hide",    "time",   "linkice", "frommode",
        "number", "tall"};
    return all;
}

// Reads in two states. Outside a shape, blank and comment lines are skipped and "shape <name>
// [tags]" opens one; inside, each line is a board row until a line that is exactly "end". Shapes
// are appended to *out, and those finished before an error stay there.
bool parseShapes(const std::string& text, const std::string& fileName, std::vector<Shape>* out,
                 std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    Shape cur;
    std::vector<std::string> body;
    bool inShape = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // Only '\r' is removed, not blanks or comments, because '#' is a valid board character
        // inside a shape. A trailing space or an empty line there fails the width test below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inShape) {
            std::vector<std::string> w = words(stripComment(line));
            if (w.empty()) continue;
            if (w[0] != "shape" || w.size() < 2) {
                *error = fail(fileName, lineNo, "expected 'shape <name> [tags]'");
                return false;
            }
            // Starts from a fresh Shape so that the tags of the previous one do not carry over.
            cur = Shape();
            cur.name = w[1];
            for (size_t i = 2; i < w.size(); ++i) cur.tags.insert(w[i]);
            body.clear();
            inShape = true;
            continue;
        }
        if (line == "end") {
            if (body.empty() || body.size() > static_cast<size_t>(kRows)) {
                *error = fail(fileName, lineNo, "shape '" + cur.name + "' needs 1 to 27 rows");
                return false;
            }
            cur.rows = static_cast<int>(body.size());
            // Every cell starts as '.', so columns of a shape with fewer than kRows rows are
            // defined above its top row.
            for (int x = 0; x < kCols; ++x)
                for (int y = 0; y < kRows; ++y) cur.glyph[x][y] = '.';
            for (int i = 0; i < cur.rows; ++i) {
                // The text lists the top row first, while y counts from the bottom. With 3 rows,
                // body[0] goes to y = 2 and body[2] to y = 0.
                int y = cur.rows - 1 - i;
                for (int x = 0; x < kCols; ++x) cur.glyph[x][y] = body[i][x];
            }
            for (const Shape& s : *out) {
                if (s.name == cur.name) {
                    *error = fail(fileName, lineNo, "shape '" + cur.name + "' defined twice");
                    return false;
                }
            }
            out->push_back(cur);
            inShape = false;
            continue;
        }
        // The exact width is what allows body[i][x] to be read for every x below kCols when the
        // shape ends.
        if (line.size() != static_cast<size_t>(kCols) ||
            line.find_first_not_of(".o#abcdABCD") != std::string::npos) {
            *error = fail(fileName, lineNo, "shape rows are 9 characters of . o # a-d A-D");
            return false;
        }
        body.push_back(line);
    }
    // The text ran out inside a shape; without this test the unfinished shape would vanish
    // silently.
    if (inShape) {
        *error = fail(fileName, lineNo, "shape '" + cur.name + "' has no 'end'");
        return false;
    }
    return true;
}

// Adds one chapter file to the plan; loadPlan calls it once per file, so levels and chapters pile
// up in *plan. Each level line is checked completely before its entry is stored.
bool parseChapter(const std::string& text, const std::string& fileName, Plan* plan, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // 0 means no chapter line has been read yet; it cannot clash with a real chapter because those
    // start at 1.
    int chapter = 0;
    const std::vector<std::string>& known = knownMechanics();
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> w = words(stripComment(line));
        if (w.empty()) continue;
        if (w[0] == "chapter") {
            int c = 0, first = 0, last = 0;
            if (w.size() != 4 || !readInt(w[1], &c) || !readInt(w[2], &first) || !readInt(w[3], &last) ||
                c < 1 || first < 1 || last < first) {
                *error = fail(fileName, lineNo, "expected 'chapter <n> <first level> <last level>'");
                return false;
            }
            chapter = c;
            plan->chapters[c] = {first, last};
            continue;
        }
        if (chapter == 0) {
            *error = fail(fileName, lineNo, "a 'chapter' line must come first");
            return false;
        }
        PlanEntry e;
        e.chapter = chapter;
        if (w.size() < 2 || !readInt(w[0], &e.level)) {
            *error = fail(fileName, lineNo, "expected '<level> <mechanics> d=<difficulty> [options]'");
            return false;
        }
        if (e.level < plan->chapters[chapter].first || e.level > plan->chapters[chapter].second) {
            *error = fail(fileName, lineNo, "level " + w[0] + " lies outside its chapter");
            return false;
        }
        // "ice+mud" gives two mechanics. A doubled or trailing '+' gives an empty name, which is
        // rejected as unknown.
        for (const std::string& m : splitFields(w[1], '+')) {
            if (std::find(known.begin(), known.end(), m) == known.end()) {
                *error = fail(fileName, lineNo, "unknown mechanic '" + m + "'");
                return false;
            }
            e.mechanics.push_back(m);
        }
        bool haveD = false;
        for (size_t i = 2; i < w.size(); ++i) {
            // Splits at the first '=' only, so a value may itself contain '='.
            size_t eq = w[i].find('=');
            if (eq == std::string::npos) {
                *error = fail(fileName, lineNo, "option '" + w[i] + "' is not key=value");
                return false;
            }
            std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
            if (key == "d") {
                char* end = nullptr;
                e.difficulty = std::strtod(value.c_str(), &end);
                // An empty value needs its own test: strtod would return 0 with end on the
                // terminator, which looks like a valid number.
                if (value.empty() || *end != '\0' || e.difficulty < 0 || e.difficulty > 1) {
                    *error = fail(fileName, lineNo, "d must be a number from 0 to 1");
                    return false;
                }
                haveD = true;
            } else if (key == "colors") {
                if (!readInt(value, &e.colors) || e.colors < 1 || e.colors > 6) {
                    *error = fail(fileName, lineNo, "colors must be 1 to 6");
                    return false;
                }
            } else if (key == "shape") {
                // The name is not looked up here; an unknown shape is reported later, by
                // designLevel.
                e.shape = value;
            } else if (key == "help") {
                HelpStep step;
                if (!parseNamedCells(value, &step.file, &step.cells)) {
                    *error = fail(fileName, lineNo, "help must be <picture>@x,y;x,y;...");
                    return false;
                }
                e.help.push_back(step);
            } else if (key == "show") {
                ShowFeature f;
                if (!parseNamedCells(value, &f.what, &f.cells) || !knownShowFeature(f.what)) {
                    *error = fail(
                        fileName, lineNo,
                        "show must be land|countdown|frommode|ice|mud|monster|fence1|fence99@x,y;x,y;...");
                    return false;
                }
                e.show.push_back(f);
            } else if (key == "row") {
                // Given rows are stored as text without any check here. They may contain '#',
                // which is why stripComment leaves it alone inside a line.
                e.row = value;
            } else if (key == "tiles") {
                e.tiles = value;
            } else {
                *error = fail(fileName, lineNo, "unknown option '" + key + "'");
                return false;
            }
        }
        if (!haveD) {
            *error = fail(fileName, lineNo, "every level needs d=<difficulty>");
            return false;
        }
        // The plan already holds the levels of the files read before, so this also catches a level
        // planned in two different files.
        for (const PlanEntry& o : plan->levels) {
            if (o.level == e.level) {
                *error = fail(fileName, lineNo, "level " + w[0] + " is planned twice");
                return false;
            }
        }
        plan->levels.push_back(e);
    }
    return true;
}

// Replaces the difficulty of levels already in the plan, so it must run after the chapter files
// are parsed. When a level is listed twice, the later line wins.
bool parseTuning(const std::string& text, const std::string& fileName, Plan* plan, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> w = words(stripComment(line));
        if (w.empty()) continue;
        int level = 0;
        // -1 marks a line that did not parse, so bad syntax and a value out of range end in the
        // same error below.
        double d = -1;
        if (w.size() == 2 && readInt(w[0], &level) && w[1].rfind("d=", 0) == 0) {
            char* end = nullptr;
            d = std::strtod(w[1].c_str() + 2, &end);
            if (*end != '\0') d = -1;
        }
        if (d < 0 || d > 1) {
            *error = fail(fileName, lineNo, "expected '<level> d=<0..1>'");
            return false;
        }
        bool found = false;
        for (PlanEntry& e : plan->levels) {
            if (e.level == level) {
                e.difficulty = d;
                found = true;
            }
        }
        if (!found) {
            *error = fail(fileName, lineNo, "level " + w[0] + " is not planned");
            return false;
        }
    }
    return true;
}

// The order matters: shapes, then chapters, then sorting and the gap check, and tuning last
// because it needs the planned levels. On failure *plan may be partly filled.
bool loadPlan(const std::string& folder, Plan* plan, std::string* error) {
    std::string text;
    if (!readFile(folder + "/shapes.txt", &text)) {
        *error = folder + "/shapes.txt: cannot read";
        return false;
    }
    if (!parseShapes(text, "shapes.txt", &plan->shapes, error)) return false;

    // Chapter files in name order, so the result never depends on the directory listing.
    std::vector<std::string> names;
    // A folder that cannot be opened leaves names empty and ends in the same error as a folder
    // without plans.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* ent = readdir(dir)) {
            std::string n = ent->d_name;
            if (n.rfind("chapter", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".txt")
                names.push_back(n);
        }
        closedir(dir);
    }
    // This is text order, so "chapter10.txt" comes before "chapter2.txt"; the levels are sorted by
    // number afterwards.
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        *error = folder + ": no chapter*.txt plans";
        return false;
    }
    for (const std::string& n : names) {
        if (!readFile(folder + "/" + n, &text)) {
            *error = folder + "/" + n + ": cannot read";
            return false;
        }
        if (!parseChapter(text, n, plan, error)) return false;
    }
    std::sort(plan->levels.begin(), plan->levels.end(),
              [](const PlanEntry& a, const PlanEntry& b) { return a.level < b.level; });
    // After sorting, index i must hold level i + 1. Duplicates were refused while parsing, so the
    // first mismatch is a gap: with levels 1, 2, 4, index 2 holds 4 and level 3 is reported.
    for (size_t i = 0; i < plan->levels.size(); ++i) {
        if (plan->levels[i].level != static_cast<int>(i) + 1) {
            *error =
                "plans must cover levels 1 to N without gaps; level " + std::to_string(i + 1) + " is missing";
            return false;
        }
    }
    // The tuning file is optional: if it cannot be read, the difficulties from the chapter files
    // stand. If it is read, an error in it fails the whole load.
    if (readFile(folder + "/tuning.txt", &text) && !parseTuning(text, "tuning.txt", plan, error))
        return false;
    return true;
}

// Keeps empty fields, so n separators always give n + 1 fields: "a;;b" gives "a", "" and "b", and
// an empty string gives one empty field. The parsers rely on this to notice stray separators.
std::vector<std::string> splitFields(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

}  // namespace levelgen

// Reads the committed level content back the way the game reads it (see LevelContent.h).
#include "LevelContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "level/LevelTables.h"

namespace levelcheck {

namespace {

// The game's two-argument split: an empty piece between two delimiters, one at the end.
std::vector<std::string> split(const std::string& text, const std::string& delim) {
    std::vector<std::string> out;
    // The delimiter added at the end closes the last piece, so "a,,b" gives "a", "" and "b", and
    // an empty text still gives one empty piece.
    std::string s = text + delim;
    size_t n = s.size(), d = delim.size();
    for (size_t i = 0; i < n; ++i) {
        size_t p = s.find(delim, i);
        if (p == std::string::npos) break;
        out.push_back(s.substr(i, p - i));
        // The loop's own ++i then lands just past the delimiter.
        i = p + d - 1;
    }
    return out;
}

bool decimal(const std::string& s) {
    // The six-digit limit keeps atoi within int range. Signs, spaces and empty pieces are refused.
    return !s.empty() && s.size() <= 6 && s.find_first_not_of("0123456789") == std::string::npos;
}

// Reads a row of the form N[budget#colours|targets]star. For level 12, "12[20#4|0:5000]300" gives
// budget 20, 4 colours, target code 0 with amount 5000 and star score 300. The first problem goes
// into rowError and ends the reading.
void parseRow(Level* lv) {
    const std::string& r = lv->row;
    for (char c : std::string("[#|]")) {
        // Exactly one of each means the find calls below cannot return npos and cannot pick the
        // wrong occurrence.
        if (std::count(r.begin(), r.end(), c) != 1) {
            lv->rowError = std::string("delimiter '") + c + "' must occur exactly once";
            return;
        }
    }
    size_t b = r.find('['), h = r.find('#'), p = r.find('|'), e = r.find(']');
    if (!(b < h && h < p && p < e)) {
        lv->rowError = "delimiters out of order";
        return;
    }
    std::string n = r.substr(0, b), budget = r.substr(b + 1, h - b - 1), colors = r.substr(h + 1, p - h - 1),
                star = r.substr(e + 1);
    if (!decimal(n) || std::atoi(n.c_str()) != lv->number) {
        lv->rowError = "the row does not start with its level number";
        return;
    }
    if (!decimal(budget) || !decimal(colors) || !decimal(star)) {
        lv->rowError = "budget, colour count and star score must be decimal numbers";
        return;
    }
    lv->budget = std::atoi(budget.c_str());
    lv->colors = std::atoi(colors.c_str());
    lv->star = std::atoi(star.c_str());
    // Budget, colours, star and earlier targets stay stored if a later target is bad. An empty
    // list is an error too, because split returns one empty piece and decimal refuses it.
    for (const std::string& t : split(r.substr(p + 1, e - p - 1), ",")) {
        RowTarget tg;
        tg.fields = split(t, ":");
        for (const std::string& f : tg.fields) {
            if (!decimal(f)) {
                lv->rowError = "target '" + t + "' has a field that is not a decimal number";
                return;
            }
        }
        tg.code = std::atoi(tg.fields[0].c_str());
        // The amount is optional and defaults to 0; fields after the second are kept only in
        // tg.fields.
        tg.amount = tg.fields.size() > 1 ? std::atoi(tg.fields[1].c_str()) : 0;
        lv->targets.push_back(tg);
    }
}

// Fills the grid from x#y#code entries joined by "^". It stops at the first bad entry, leaving the
// cells before it in place; an empty text counts as a bad entry.
void parseTiles(Level* lv) {
    for (const std::string& c : split(lv->tiles, "^")) {
        std::vector<std::string> f = split(c, "#");
        if (f.size() != 3 || !decimal(f[0]) || !decimal(f[1]) || !decimal(f[2])) {
            lv->tileError = "cell '" + c + "' is not x#y#code";
            return;
        }
        int x = std::atoi(f[0].c_str()), y = std::atoi(f[1].c_str()), code = std::atoi(f[2].c_str());
        // Upper bounds are enough, since decimal has already refused a minus sign.
        if (x >= kCols || y >= kRows) {
            lv->tileError = "cell '" + c + "' lies outside the 9 x 27 grid";
            return;
        }
        // Zero marks a cell not listed yet. This is why code 0 is refused below: a second entry
        // for such a cell would go unnoticed.
        if (lv->code[x][y] != 0) {
            lv->tileError = "cell '" + c + "' is listed twice";
            return;
        }
        if (code == 0) {
            lv->tileError = "cell '" + c + "' has code 0";
            return;
        }
        lv->code[x][y] = code;
        lv->minCol = std::min(lv->minCol, x);
        lv->maxCol = std::max(lv->maxCol, x);
        lv->topRow = std::max(lv->topRow, y);
        lv->bottomRow = std::min(lv->bottomRow, y);
    }
}

// fx = x + px, fy = y - py (y upward from the bottom, points as stored), cell = (int(fx)/32, int(fy)/32).
ObjectCells toCells(const engine::TmxObject& o) {
    ObjectCells out;
    out.name = o.name;
    auto it = o.properties.find("HelpFileName");
    if (it != o.properties.end()) out.helpFile = it->second;
    for (const engine::Vec2& p : o.polyline) {
        float fx = o.x + p.x, fy = o.y - p.y;
        Cell c{static_cast<int>(fx) / 32, static_cast<int>(fy) / 32};
        // A point at (48, 80) is in cell (1, 2), whose centre is 1*32+16, 2*32+16. An off-centre
        // point clears the flag but its cell is still recorded. The check also catches small
        // negative positions, which the integer conversion would otherwise place in cell 0.
        if (std::fabs(fx - (c.x * 32 + 16)) > 0.01f || std::fabs(fy - (c.y * 32 + 16)) > 0.01f)
            out.centred = false;
        out.cells.push_back(c);
    }
    return out;
}

void readMap(Level* lv) {
    char name[32];
    std::snprintf(name, sizeof name, "/Lev%03d.tmx", lv->number);
    lv->map = engine::TmxMap::loadFile(mapFolder() + name, &lv->mapError);
    if (!lv->map) {
        // A null map thus comes with a non-empty mapError.
        if (lv->mapError.empty()) lv->mapError = "cannot load";
        return;
    }
    const engine::TmxMap& m = *lv->map;
    const engine::TmxLayer* heng = m.layer("heng");
    const engine::TmxLayer* shu = m.layer("shu");
    if (!heng || !shu) {
        lv->mapError = "the fence layers \"heng\" and \"shu\" must both be present";
        return;
    }
    // Tile row t is board row 26 - t; the paired ids also write the cell below / to the right.
    for (int x = 0; x < kCols; ++x)
        for (int t = 0; t < kRows; ++t) {
            int y = 26 - t;
            uint32_t h = heng->tileAt(x, t), s = shu->tileAt(x, t);
            int hv = (h == 24 || h == 25) ? 1 : (h == 28 || h == 29) ? 2 : (h == 32 || h == 33) ? 99 : 0;
            int sv = (s == 26 || s == 27) ? 1 : (s == 30 || s == 31) ? 2 : (s == 34 || s == 35) ? 99 : 0;
            if (hv) {
                lv->heng[x][y] = hv;
                // Id 25 at y = 3 writes rows 3 and 2. Row 2 is visited next, so a fence tile of
                // its own replaces the copied value, while an empty tile leaves it. The shu pairs
                // work the same way towards x + 1.
                if (h % 2 == 1 && y > 0) lv->heng[x][y - 1] = hv;
            }
            if (sv) {
                lv->shu[x][y] = sv;
                if (s % 2 == 1 && x + 1 < kCols) lv->shu[x + 1][y] = sv;
            }
        }
    // A missing group leaves its list empty. Objects without a polyline are skipped, so list
    // positions can differ from those in the map.
    auto group = [&](const char* g, std::vector<ObjectCells>* out) {
        if (const engine::TmxObjectGroup* grp = m.objectGroup(g))
            for (const engine::TmxObject& o : grp->objects)
                if (!o.polyline.empty()) out->push_back(toCells(o));
    };
    group("obj", &lv->paths);
    group("objdown", &lv->portals);
    group("objhide", &lv->hidden);
    group("objhelp", &lv->help);
}

}  // namespace

bool Level::hasTarget(int c) const {
    return target(c) != nullptr;
}

// The pointer refers into targets, so it holds only while that vector is unchanged; null means no
// such target.
const RowTarget* Level::target(int c) const {
    const RowTarget* found = nullptr;
    for (const RowTarget& t : targets)
        if (t.code == c) found = &t;  // a later entry overrides an earlier one
    return found;
}

int Level::count(const std::vector<int>& codes) const {
    int n = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            if (std::find(codes.begin(), codes.end(), code[x][y]) != codes.end()) ++n;
    return n;
}

bool Level::linkOpen(Cell a, Cell b) const {
    int dx = a.x - b.x, dy = a.y - b.y;
    // heng[x][y] is the edge between rows y and y + 1, and shu[x][y] the edge between columns x -
    // 1 and x. Going from (4,3) to (4,4) tests heng[4][3]; going to (5,3) tests shu[5][3].
    auto vertical = [&](int x, int y1, int y2) { return heng[x][std::min(y1, y2)] < 1; };  // open?
    auto horizontal = [&](int x1, int x2, int y) { return shu[std::max(x1, x2)][y] < 1; };
    if (dx == 0 && std::abs(dy) == 1) return vertical(a.x, a.y, b.y);
    if (dy == 0 && std::abs(dx) == 1) return horizontal(a.x, b.x, a.y);
    // A diagonal needs one of its two corner routes open on both edges, so a single fence cannot
    // close it.
    if (std::abs(dx) == 1 && std::abs(dy) == 1) {
        bool viaSide = horizontal(a.x, b.x, a.y) && vertical(b.x, a.y, b.y);  // a -> (b.x, a.y) -> b
        bool viaUp = vertical(a.x, a.y, b.y) && horizontal(a.x, b.x, b.y);    // a -> (a.x, b.y) -> b
        return viaSide || viaUp;
    }
    // The same cell twice, or cells further apart, count as open without any fence being looked
    // at.
    return true;
}

std::string mapFolder() {
    return std::string(VELMORA_SOURCE_ROOT) + "/assets/tmx_level";
}

const std::vector<Level>& levels() {
    // Built on the first call and kept until the program ends, so references to its levels stay
    // valid. Level n is at index n - 1.
    static const std::vector<Level> all = [] {
        std::vector<Level> v(kTableRows);
        for (int i = 0; i < kTableRows; ++i) {
            Level& lv = v[i];
            lv.number = i + 1;
            // A null table entry becomes an empty string, which parseRow then reports as an error.
            lv.row = LevelData[i] ? LevelData[i] : "";
            lv.tiles = LevelTileData[i] ? LevelTileData[i] : "";
            // The number and both texts must be set before this point. Each reader keeps its own
            // error, so a bad row does not stop the tiles or the map from being read.
            parseRow(&lv);
            parseTiles(&lv);
            readMap(&lv);
        }
        return v;
    }();
    return all;
}

}  // namespace levelcheck

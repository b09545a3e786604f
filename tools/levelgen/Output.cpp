// Writers of the generated files (see Output.h).
#include "Output.h"

#include <cstdio>
#include <sstream>

namespace levelgen {

namespace {

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Object position and points so that the game's reading, fx = x + px and fy = (map height - y) - py
// with the cell (fx / 32, fy / 32) counted from the bottom, lands on the centre of each cell.
void writeObject(std::ostringstream& o, int id, const MapObject& obj) {
    const Cell& first = obj.cells.front();
    int x = first.x * kTilePx + kTilePx / 2;
    int y = kRows * kTilePx - (first.y * kTilePx + kTilePx / 2);
    o << "  <object id=\"" << id << "\"";
    if (!obj.name.empty()) o << " name=\"" << xmlEscape(obj.name) << "\"";
    o << " x=\"" << x << "\" y=\"" << y << "\">\n";
    if (!obj.properties.empty()) {
        o << "   <properties>\n";
        for (const auto& p : obj.properties)
            o << "    <property name=\"" << xmlEscape(p.first) << "\" value=\"" << xmlEscape(p.second)
              << "\"/>\n";
        o << "   </properties>\n";
    }
    o << "   <polyline points=\"";
    for (size_t i = 0; i < obj.cells.size(); ++i) {
        if (i) o << ' ';
        o << (obj.cells[i].x - first.x) * kTilePx << ',' << -(obj.cells[i].y - first.y) * kTilePx;
    }
    o << "\"/>\n  </object>\n";
}

void writeGroup(std::ostringstream& o, int layerId, const char* name, const std::vector<MapObject>& objects,
                int* nextObject) {
    if (objects.empty()) {
        o << " <objectgroup id=\"" << layerId << "\" name=\"" << name << "\"/>\n";
        return;
    }
    o << " <objectgroup id=\"" << layerId << "\" name=\"" << name << "\">\n";
    for (const MapObject& obj : objects) writeObject(o, (*nextObject)++, obj);
    o << " </objectgroup>\n";
}

void writeLayer(std::ostringstream& o, int layerId, const char* name, const LevelDesign& level,
                bool horizontal) {
    int grid[kCols][kRows] = {};
    for (const Fence& f : level.fences)
        if (f.horizontal == horizontal)
            grid[f.cell.x][f.cell.y] = horizontal ? hengTileId(f.value) : shuTileId(f.value);
    o << " <layer id=\"" << layerId << "\" name=\"" << name << "\" width=\"" << kCols << "\" height=\""
      << kRows << "\">\n  <data encoding=\"csv\">\n";
    // Tile row t (from the top) is board row 26 - t.
    for (int t = 0; t < kRows; ++t) {
        for (int x = 0; x < kCols; ++x) {
            o << grid[x][kRows - 1 - t];
            if (x + 1 < kCols || t + 1 < kRows) o << ',';
        }
        o << '\n';
    }
    o << "  </data>\n </layer>\n";
}

const char* fenceName(int localId) {
    switch (localId + 1) {
        case 24:
            return "top edge, 1 layer";
        case 25:
            return "top edge of this cell and the one below, 1 layer";
        case 26:
            return "left edge, 1 layer";
        case 27:
            return "left edge of this cell and the one right of it, 1 layer";
        case 28:
            return "top edge, 2 layers";
        case 29:
            return "top edge of this cell and the one below, 2 layers";
        case 30:
            return "left edge, 2 layers";
        case 31:
            return "left edge of this cell and the one right of it, 2 layers";
        case 32:
            return "top edge, unbreakable";
        case 33:
            return "top edge of this cell and the one below, unbreakable";
        case 34:
            return "left edge, unbreakable";
        case 35:
            return "left edge of this cell and the one right of it, unbreakable";
    }
    return "";
}

}  // namespace

int hengTileId(int value) {
    return value == 1 ? 24 : value == 2 ? 28 : 32;
}
int shuTileId(int value) {
    return value == 1 ? 26 : value == 2 ? 30 : 34;
}

std::string tmxText(const LevelDesign& level) {
    std::ostringstream o;
    int objects = 0;
    for (const auto* g : {&level.paths, &level.portals, &level.hidden, &level.help})
        objects += static_cast<int>(g->size());
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    o << "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" renderorder=\"right-down\""
      << " width=\"" << kCols << "\" height=\"" << kRows << "\" tilewidth=\"" << kTilePx << "\" tileheight=\""
      << kTilePx << "\" infinite=\"0\" nextlayerid=\"7\" nextobjectid=\"" << objects + 1 << "\">\n";
    // An image-less tile collection: the fence ids carry their meaning as a property.
    o << " <tileset firstgid=\"1\" name=\"fences\" tilewidth=\"" << kTilePx << "\" tileheight=\"" << kTilePx
      << "\" tilecount=\"36\" columns=\"0\">\n";
    o << "  <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n";
    for (int id = 23; id <= 34; ++id)
        o << "  <tile id=\"" << id << "\">\n   <properties>\n    <property name=\"fence\" value=\""
          << fenceName(id) << "\"/>\n   </properties>\n  </tile>\n";
    o << " </tileset>\n";
    writeLayer(o, 1, "heng", level, true);
    writeLayer(o, 2, "shu", level, false);
    int next = 1;
    writeGroup(o, 3, "obj", level.paths, &next);
    writeGroup(o, 4, "objdown", level.portals, &next);
    writeGroup(o, 5, "objhide", level.hidden, &next);
    writeGroup(o, 6, "objhelp", level.help, &next);
    o << "</map>\n";
    return o.str();
}

std::string tablesHeader() {
    return "// Compiled-in level tables: row i belongs to level i + 1 (written by velmora-levelgen).\n"
           "#pragma once\n"
           "\n"
           "// Rules of each level: \"N[budget#colours|targets]star score\".\n"
           "extern const char* const LevelData[352];\n"
           "// Board of each level: cells \"x#y#code\" joined by \"^\".\n"
           "extern const char* const LevelTileData[352];\n";
}

std::string tablesSource(const std::vector<LevelDesign>& levels) {
    std::ostringstream o;
    o << "// Level tables generated by velmora-levelgen from assets/levels; regenerate, do not edit.\n";
    o << "#include \"LevelTables.h\"\n\n";
    o << "const char* const LevelData[352] = {\n";
    for (const LevelDesign& l : levels) o << "    \"" << l.dataRow << "\",\n";
    o << "};\n\n";
    o << "const char* const LevelTileData[352] = {\n";
    for (const LevelDesign& l : levels) o << "    \"" << l.tileRow << "\",\n";
    o << "};\n";
    return o.str();
}

std::string levelsDoc(const std::string& intro, const std::vector<LevelDesign>& levels, int lastPlayed) {
    std::ostringstream o;
    o << intro;
    if (!intro.empty() && intro.back() != '\n') o << '\n';
    o << "\n## The levels\n\n";
    o << "Generated by `velmora-levelgen` from the same inputs as the tables. Budget in moves, or in seconds"
         " when marked s. Targets as in the row (code:amount), plus 25:n for n hidden pictures.\n\n";
    o << "| level | chapter | d | budget | colours | targets | mechanics | board |\n";
    o << "|---:|---:|---:|---:|---:|---|---|---|\n";
    for (const LevelDesign& l : levels) {
        if (l.level > lastPlayed) break;
        char d[16];
        std::snprintf(d, sizeof d, "%.2f", l.difficulty);
        std::string mech;
        for (const std::string& m : l.mechanics) mech += (mech.empty() ? "" : ", ") + m;
        o << "| " << l.level << " | " << l.chapter << " | " << d << " | " << l.budget
          << (l.budget >= 60 ? " s" : "") << " | " << l.colors << " | " << l.targets << " | " << mech << " | "
          << l.shapeName << " |\n";
    }
    return o.str();
}

}  // namespace levelgen

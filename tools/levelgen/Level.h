// One generated level: both table rows, the board, its fences and its map objects.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Plan.h"

namespace levelgen {

// A fence on the top edge (horizontal) or the left edge (vertical) of a cell; value 1, 2 or 99.
struct Fence {
    Cell cell;
    bool horizontal = true;
    int value = 1;
};

// A polyline object of the map: its cells in order, a name and its properties.
struct MapObject {
    std::string name;
    std::map<std::string, std::string> properties;
    std::vector<Cell> cells;
};

struct LevelDesign {
    int level = 0;
    int chapter = 0;
    double difficulty = 0;
    std::vector<std::string> mechanics;
    std::string shapeName;

    std::string dataRow;          // LevelData row
    std::string tileRow;          // LevelTileData row
    int code[kCols][kRows] = {};  // cell code, 0 = no cell

    std::vector<Fence> fences;
    std::vector<MapObject> paths;    // group "obj"
    std::vector<MapObject> portals;  // group "objdown"
    std::vector<MapObject> hidden;   // group "objhide"
    std::vector<MapObject> help;     // group "objhelp"

    // Summary for the level table in the docs.
    int budget = 0;
    int colors = 0;
    std::string targets;
};

}  // namespace levelgen

// The committed level content read back the way the game reads it: rows, boards, maps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/io/TmxMap.h"

namespace levelcheck {

constexpr int kCols = 9;
constexpr int kRows = 27;
constexpr int kTableRows = 352;
constexpr int kPlayed = 350;

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
    bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
};

struct RowTarget {
    int code = 0;
    int amount = 0;
    std::vector<std::string> fields;  // every ':' piece, code first
};

// One map object converted to cells with the game's arithmetic.
struct ObjectCells {
    std::string name, helpFile;
    std::vector<Cell> cells;
    bool centred = true;  // every point fell on the centre of its cell
};

struct Level {
    int number = 0;  // 1-based
    std::string row, tiles;

    // LevelData row; rowError is empty when the row follows the format.
    std::string rowError;
    int budget = 0, colors = 0, star = 0;
    std::vector<RowTarget> targets;
    bool hasTarget(int code) const;
    const RowTarget* target(int code) const;

    // LevelTileData row; code 0 = no cell.
    std::string tileError;
    int code[kCols][kRows] = {};
    int minCol = kCols, maxCol = -1, topRow = -1, bottomRow = kRows;

    // Map file.
    std::string mapError;
    std::unique_ptr<engine::TmxMap> map;
    int heng[kCols][kRows] = {};  // fence value on a cell's top edge, 0 = none
    int shu[kCols][kRows] = {};   // fence value on a cell's left edge
    std::vector<ObjectCells> paths, portals, hidden, help;

    bool cell(int x, int y) const { return x >= 0 && x < kCols && y >= 0 && y < kRows && code[x][y] != 0; }
    bool playable(int x, int y) const { return cell(x, y) && code[x][y] != 1; }
    int count(const std::vector<int>& codes) const;
    bool timed() const { return budget >= 60; }
    // The game's fence test between two cells, with every fence of the map in place.
    bool linkOpen(Cell a, Cell b) const;
};

// All 352 levels, from the compiled-in tables and the maps under the source tree.
const std::vector<Level>& levels();

// The map folder of the source tree.
std::string mapFolder();

}  // namespace levelcheck

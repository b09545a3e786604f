// Writers of the generated files: TMX maps, the compiled-in tables, the level table in the docs.
#pragma once

#include <string>
#include <vector>

#include "Level.h"

namespace levelgen {

// Map pixels: tiles are 32 pixels; the map is 9 x 27 tiles.
constexpr int kTilePx = 32;

// Global tile ids of the fence layers (the tileset starts at id 1).
int hengTileId(int value);  // 24, 28, 32 for 1, 2, 99
int shuTileId(int value);   // 26, 30, 34 for 1, 2, 99

// The TMX file of one level.
std::string tmxText(const LevelDesign& level);

// src/level/LevelTables.h and src/level/LevelTables.cpp.
std::string tablesHeader();
std::string tablesSource(const std::vector<LevelDesign>& levels);

// docs/levels.md: the introduction (copied from the assets) followed by the level table.
std::string levelsDoc(const std::string& intro, const std::vector<LevelDesign>& levels, int lastPlayed);

}  // namespace levelgen

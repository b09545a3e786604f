// Compiled-in level tables: row i belongs to level i + 1 (written by velmora-levelgen).
#pragma once

// Rules of each level: "N[budget#colours|targets]star score".
extern const char* const LevelData[352];
// Board of each level: cells "x#y#code" joined by "^".
extern const char* const LevelTileData[352];

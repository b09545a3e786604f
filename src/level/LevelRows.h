// Which row of the level tables and which map file a level number uses.
#pragma once

// Rows in LevelData and LevelTileData.
constexpr int kLevelRowCount = 352;
// Level numbers up to this one are their own; Tarn_AdSDK::MaxLevelCount starts from it.
constexpr int kMaxLevelCount = 450;
// Levels above kMaxLevelCount replay earlier rows: level 451 + i uses row kLevelRemap[i].
constexpr int kLevelRemapCount = 33;
extern const int kLevelRemap[kLevelRemapCount];

// The 0-based table row of a level, or -1 when the level has none.
int levelRowIndex(int level);
// The number of the level's map file ("Lev%03d.tmx"), or -1 when it has none.
int levelMapNumber(int level);

// Level number to table row and map file number.
#include "level/LevelRows.h"

// Values are 0-based rows, and some repeat, so two levels can share a row.
const int kLevelRemap[kLevelRemapCount] = {130, 127, 120, 118, 114, 110, 88,  78,  100, 123, 134,
                                           123, 133, 140, 144, 125, 115, 105, 95,  85,  126, 116,
                                           106, 96,  86,  116, 136, 127, 117, 107, 90,  80,  70};

// Levels 353 to 450 have no row; 451 to 483 go through the remap, so 451 gives row 130.
int levelRowIndex(int level) {
    if (level >= 1 && level <= kMaxLevelCount) return level <= kLevelRowCount ? level - 1 : -1;
    int i = level - kMaxLevelCount - 1;
    if (i >= 0 && i < kLevelRemapCount) return kLevelRemap[i];
    return -1;
}

// Level 10 uses map 10, but level 451 uses row 130 and so map 131.
int levelMapNumber(int level) {
    int row = levelRowIndex(level);
    if (row < 0) return -1;
    return level <= kMaxLevelCount ? level : row + 1;
}

// Which absolute level numbers have rows in the compiled-in level tables.
#pragma once

// Levels 1 to 352 use their own rows; 451 to 483 are remapped onto rows of
// earlier levels. Every other number has no row.
inline bool isLevelWithRow(int level) {
    return (level >= 1 && level <= 352) || (level >= 451 && level <= 483);
}

// The level a stored "VelmoraCurrentLevel" asks for, or level 1 when the
// value is absent (-1) or names no row, rather than reading past the tables.
inline int playableLevel(int stored) {
    return isLevelWithRow(stored) ? stored : 1;
}

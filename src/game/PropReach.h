// Where a firing prop reaches: the cells it visits and the clear index each one is scheduled with.
#pragma once

#include <vector>

#include "pieces/FruitDJ_Jelly.h"

namespace props {

// A piece scheduled for clearing with index i clears i times this later.
constexpr float kClearStepSeconds = 0.12f;
// Clear index per cell of distance from the firing cell along a line sweep.
constexpr float kLineSpread = 0.6f;
// Seconds between two pieces reached by a colour prop, in the order they are found.
constexpr float kColourStaggerSeconds = 0.02f;
// The colour clear starts once its effect's timeline shows a frame above this one.
constexpr int kColourStartFrame = 28;

// The playable window, inclusive.
struct Window {
    int minCol, maxCol, minRow, maxRow;
};

// One cell a prop reaches and the clear index it is scheduled with.
struct ReachCell {
    int x, y;
    float clearIndex;
};

// The window cells a prop fired at (x, y) visits, in visiting order: a row
// sweep left to right and a column sweep bottom to top (spreading from the
// firing cell), the eight neighbours of an area blast (all at once), every
// window cell column by column for a colour prop (index 0: its stagger
// counts only the pieces it finds). Nothing for the other kinds.
std::vector<ReachCell> reachOf(FruitDJ_Jelly dj, int x, int y, const Window& window);

}  // namespace props

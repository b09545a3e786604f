// Board pictures: blocks, fences, roads, floor, border pieces, masks, target icons and hidden pictures.
#pragma once

#include "tools/assetgen/art/Canvas.h"

namespace assetgen::art {

// Block drawings at any size (64 is the cell picture); `layers` is 1 or 2.
void drawIce(Canvas& canvas, double cx, double cy, double size, int layers);
void drawLinkIce(Canvas& canvas, double cx, double cy, double size, int layers);
void drawLand(Canvas& canvas, double cx, double cy, double size, int layers);
void drawMud(Canvas& canvas, double cx, double cy, double size, int layers);
void drawMonster(Canvas& canvas, double cx, double cy, double size);
// The cover tile over a hidden picture's cells.
void drawCover(Canvas& canvas, double cx, double cy, double size);

// Border pieces are drawn at 1 / 0.48 of their size on the board; the band is this many pixels thick.
inline constexpr int kBorderBand = 18;

void generateBoardPictures(Output& out);
void generateHiddenPictures(Output& out);

}  // namespace assetgen::art

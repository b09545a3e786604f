// Pictures packed into one page: the effect sheet ("effect.png") and the gift-box atlas page ("lihe.png").
// The sheet and skeleton writers use these rectangles to describe the pages.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Output.h"

namespace assetgen::art {

struct SheetFrame {
    std::string name;  // frame or region name
    int x, y, w, h;    // pixels, from the page's top-left corner, never rotated
};

// Frames of "effect.png", named like picture files ("fx_glow.png", ...). Each is also written as its own
// file in the "effect" folder, so a node file can name it either way.
const std::vector<SheetFrame>& effectSheetFrames();
int effectSheetWidth();
int effectSheetHeight();

// Regions of the gift-box page "lihe.png": "box", "lid", "bow", "glow", "star", "shadow".
const std::vector<SheetFrame>& giftBoxRegions();
int giftBoxPageWidth();
int giftBoxPageHeight();

// Writes the effect pictures, "effect.png" and "lihe.png".
void generateSheetPictures(Output& out);

}  // namespace assetgen::art

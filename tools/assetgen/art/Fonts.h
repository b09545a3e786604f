// Bitmap fonts (text ".fnt" files with one page picture) and character-map pictures, rendered with FreeType.
#pragma once

#include <string>

#include "tools/assetgen/Output.h"
#include "tools/assetgen/art/Canvas.h"

namespace assetgen::art {

struct FontLook {
    int pixelSize;
    Rgb top, bottom;  // fill gradient over the cap height
    Rgb outline;
    int outlinePx;
    int shadowDy;  // soft drop shadow offset, 0 for none
};

// Character maps: one row of 26 x 30 cells starting at "0"; cells 10 and 11 hold "+" and "-".
inline constexpr int kCharMapCellWidth = 26;
inline constexpr int kCharMapCellHeight = 30;
inline constexpr const char* kCharMapCells = "0123456789+-";

// Renders printable ASCII (32..126) and returns the ".fnt" text naming `pageName` as its page; the page
// picture is written to the folder.
std::string renderBitmapFont(Output& out, const std::string& folder, const std::string& pageName,
                             const FontLook& look);
// Renders a character map picture.
void renderCharMap(Output& out, const std::string& folder, const std::string& name, const FontLook& look);

// Writes every font and character map the game names.
void generateFontFiles(Output& out);

}  // namespace assetgen::art

// The game's rounded font (Comfortaa Bold from Debian's fonts-comfortaa), opened once with FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace assetgen::art {

// Where Debian installs the font.
inline constexpr const char* kRoundedFontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// The shared FreeType face; a missing font ends the run with a message.
FT_Face roundedFace();
FT_Library freeTypeLibrary();

}  // namespace assetgen::art

// The picture and font generators of the asset pipeline.
#pragma once

#include "tools/assetgen/Output.h"

namespace assetgen {

// Draws every picture the game and its content name (PNG, and real JPEG for
// ".jpg" names) into the folders of the asset search paths.
void generatePictures(Output& out);
// Renders the bitmap fonts (".fnt" and their page pictures) and the
// character-map pictures.
void generateFonts(Output& out);

}  // namespace assetgen

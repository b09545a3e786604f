// Entry points of the art generators: every picture, then the bitmap fonts and character maps.
#include "tools/assetgen/art/Art.h"

#include "tools/assetgen/art/Board.h"
#include "tools/assetgen/art/Fruits.h"

namespace assetgen {

void generatePictures(Output& out) {
    art::generateFruitPictures(out);
    art::generateBoardPictures(out);
}

void generateFonts(Output& out) {
    (void)out;
}

}  // namespace assetgen

// Entry points of the art generators: every picture, then the bitmap fonts and character maps.
#include "tools/assetgen/art/Art.h"

#include "tools/assetgen/art/Board.h"
#include "tools/assetgen/art/Fonts.h"
#include "tools/assetgen/art/Fruits.h"
#include "tools/assetgen/art/HelpPictures.h"
#include "tools/assetgen/art/Interface.h"
#include "tools/assetgen/art/Screens.h"
#include "tools/assetgen/art/Sheets.h"

namespace assetgen {

void generatePictures(Output& out) {
    art::generateFruitPictures(out);
    art::generateBoardPictures(out);
    art::generateInterfacePictures(out);
    art::generateScreenPictures(out);
    art::generateHelpPictures(out);
    art::generateHiddenPictures(out);
    art::generateSheetPictures(out);
}

void generateFonts(Output& out) {
    art::generateFontFiles(out);
}

}  // namespace assetgen

// Opens the rounded font once for the whole run.
#include "tools/assetgen/art/Font.h"

#include <cstdio>
#include <cstdlib>

namespace assetgen::art {

// Both handles are made on first call and kept in function-local statics, so all callers share one
// library and one face. A pixel size set on that face stays in force for the others until it is
// set again.
FT_Library freeTypeLibrary() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            std::fprintf(stderr, "assetgen: FreeType cannot start\n");
            std::exit(1);
        }
        return lib;
    }();
    return library;
}

FT_Face roundedFace() {
    static FT_Face face = [] {
        FT_Face f = nullptr;
        if (FT_New_Face(freeTypeLibrary(), kRoundedFontPath, 0, &f) != 0) {
            std::fprintf(stderr, "assetgen: cannot open the font %s (package fonts-comfortaa)\n",
                         kRoundedFontPath);
            std::exit(1);
        }
        return f;
    }();
    return face;
}

}  // namespace assetgen::art

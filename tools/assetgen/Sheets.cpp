// Sprite sheets in the texture-packer plist format 2: the frames of "effect.png".
#include "tools/assetgen/art/Sheets.h"

#include <string>

#include "tools/assetgen/Generators.h"

namespace assetgen {

namespace {

// Builds the property list that says where each effect picture sits on the packed page. The art
// set supplies the frame rectangles and the page size; frameEntry turns one rectangle into a
// dictionary entry, and generateSheets joins the entries, adds the metadata and writes the text.
// Frames are declared unrotated and untrimmed, so the offset is zero and the source size equals
// the frame size: x 10, y 20, w 30, h 40 gives "{{10,20},{30,40}}" and "{30,40}".
std::string frameEntry(const std::string& name, int x, int y, int w, int h) {
    std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
    return "        <key>" + name +
           "</key>\n        <dict>\n"
           "            <key>frame</key>\n            <string>{{" +
           std::to_string(x) + "," + std::to_string(y) + "}," + size +
           "}</string>\n"
           "            <key>offset</key>\n            <string>{0,0}</string>\n"
           "            <key>rotated</key>\n            <false/>\n"
           "            <key>sourceColorRect</key>\n            <string>{{0,0}," +
           size +
           "}</string>\n"
           "            <key>sourceSize</key>\n            <string>" +
           size +
           "</string>\n"
           "        </dict>\n";
}

}  // namespace

void generateSheets(Output& out) {
    // The frames are where the art set packed each effect picture on the page.
    std::string frames;
    // Entries keep the order of the art set, and an empty set still gives a well-formed, empty
    // frames dictionary.
    for (const art::SheetFrame& f : art::effectSheetFrames())
        frames += frameEntry(f.name, f.x, f.y, f.w, f.h);
    // The page size is asked for separately because the frames alone can't tell how much of the
    // page is left empty.
    std::string size =
        "{" + std::to_string(art::effectSheetWidth()) + "," + std::to_string(art::effectSheetHeight()) + "}";
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n" +
        frames +
        "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        "        <key>format</key>\n        <integer>2</integer>\n"
        "        <key>realTextureFileName</key>\n        <string>effect.png</string>\n"
        "        <key>size</key>\n        <string>" +
        size +
        "</string>\n"
        "        <key>textureFileName</key>\n        <string>effect.png</string>\n"
        "    </dict>\n</dict>\n</plist>\n";
    out.writeText("effect", "effect.plist", plist);
}

}  // namespace assetgen

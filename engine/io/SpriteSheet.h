// Sprite-sheet ".plist" files (texture-packer formats 1 to 3) as plain data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/io/Plist.h"
#include "engine/math/Geometry.h"

namespace engine {

struct SheetFrame {
    std::string name;
    // Where the trimmed picture lies in the texture, in pixels, y down.
    // For a rotated frame the width and height are those of the picture
    // upright; in the texture it covers height x width, turned 90 degrees.
    Rect rect;
    bool rotated = false;
    // Centre of the trimmed picture relative to the centre of the original.
    Vec2 offset;
    // Size of the picture before trimming.
    Size sourceSize;
    std::vector<std::string> aliases;  // other names of the same frame
};

struct SpriteSheetData {
    std::string textureFile;  // a bare name, resolved through the search paths
    int format = 2;
    Size textureSize;                // from the metadata; 0 when absent
    std::vector<SheetFrame> frames;  // in file order
};

// Frames beyond this number are refused.
constexpr std::size_t kMaxSheetFrames = 65536;

// Reads a sheet from plist text or an already parsed plist.
std::optional<SpriteSheetData> parseSpriteSheet(const std::string& xml, std::string* error);
std::optional<SpriteSheetData> readSpriteSheet(const PlistValue& root, std::string* error);
// Loads a sheet through the search paths. Without a texture name in the
// metadata the texture is the sheet's name with ".png" for its extension.
std::optional<SpriteSheetData> loadSpriteSheet(const std::string& name, std::string* error);

// "{x,y}" and "{{x,y},{w,h}}" as written in sheets; false on any other text.
bool parseSheetPoint(const std::string& text, Vec2& out);
bool parseSheetSize(const std::string& text, Size& out);
bool parseSheetRect(const std::string& text, Rect& out);

}  // namespace engine

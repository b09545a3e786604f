// Bitmap fonts in the text ".fnt" format of bitmap-font tools.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct BitmapFontChar {
    uint32_t id = 0;                          // Unicode code point
    int x = 0, y = 0, width = 0, height = 0;  // in the page picture, y down
    int xoffset = 0, yoffset = 0;             // from the pen position to the picture
    int xadvance = 0;                         // pen movement after the character
    int page = 0;
};

struct BitmapFontData {
    std::string face;
    int size = 0;
    int lineHeight = 0, base = 0;
    int scaleW = 0, scaleH = 0;      // page picture size
    std::vector<std::string> pages;  // picture names by page id
    std::map<uint32_t, BitmapFontChar> chars;
    std::map<std::pair<uint32_t, uint32_t>, int> kernings;

    // The character, or null when the font lacks it.
    const BitmapFontChar* find(uint32_t id) const;
    // Extra advance between two characters (0 when none is given).
    int kerning(uint32_t first, uint32_t second) const;
};

struct BitmapFontLimits {
    std::size_t maxBytes = 4u << 20;
    std::size_t maxChars = 65536;
    std::size_t maxKernings = 262144;
    int maxPages = 64;
};

// Parses ".fnt" text; nothing with *error set (naming the line) on failure.
std::optional<BitmapFontData> parseBitmapFont(const std::string& text, std::string* error,
                                              const BitmapFontLimits& limits = BitmapFontLimits());
// Loads one through the search paths.
std::optional<BitmapFontData> loadBitmapFont(const std::string& name, std::string* error);

}  // namespace engine
